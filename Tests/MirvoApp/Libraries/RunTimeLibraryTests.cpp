/*
 * Checks how the program behaves when its HTTP or QR library cannot be found, and that it recovers
 * without a restart once the library appears. Each test first clears the library's place beside
 * the test program, then drives the client, the rate service or the QR page and looks at the
 * failure shown. Two of them go on to link the library into place and expect the same work to
 * succeed. The tests share that one folder, so two running at once against it would disturb each
 * other.
 */
#include "Support/AppEnvironment.h"

#include "MirvoApp/Base/LibraryHttpClient.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Views/QR/QRView.h"
#include "MirvoCore/Network/NetworkSupport.h"
#include "MirvoCore/Store/Store.h"
#include "Support/PageFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

/// A link to one of our libraries beside this test program, where the program looks first; none while
/// the case runs until `place`, and none after it.
class Beside {
public:
    // The path joins the program's folder and the library's file name, so an application object
    // must already exist. Removing first clears a link left by a run that ended early, which would
    // otherwise make the library seem present.
    explicit Beside(const QString& library)
        : library_(library),
          path_(QCoreApplication::applicationDirPath() + u'/' + QFileInfo(library).fileName()) {
        QFile::remove(path_);
    }
    // Removing a link leaves the library it points to untouched.
    ~Beside() { QFile::remove(path_); }
    // A copy would delete the same link when it went out of scope, while the first object still
    // needed it.
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

    bool place() const { return QFile::link(library_, path_); }
    const QString& path() const { return path_; }

private:
    QString library_;
    QString path_;
};

// Throws if the result is a response, so an unexpected success fails the test instead of giving a
// meaningless kind.
HttpError::Kind kindOf(const HttpResult& result) {
    return std::get<HttpError>(result).kind;
}

/// Runs the event loop until `done` holds, for at most 20 s.
template <typename Done> bool waitUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more after the loop, so a condition met just as the time ran out still counts.
    return done();
}

TEST(HttpLibrary, WithoutItRequestsAreUnreachableWithTheReasonsAndOnceItIsThereTheyGoThrough) {
    const Beside beside(QStringLiteral(MIRVO_HTTP_LIBRARY));
    TestHttpsServer server([](const TestRequest&) { return TestHttpsServer::Reply{200, R"({"ok":true})"}; });
    LibraryHttpClient client(testSettings());

    const HttpResult missing = client.get({server.host(), "/v6/latest/AED", {}, 5});
    const auto* error = std::get_if<HttpError>(&missing);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, HttpError::Kind::cannotConnect);
    // The detail has to name the exact path tried, so that a user can see where the library was
    // expected.
    EXPECT_NE(error->detail.find(beside.path().toStdString() + ": not found"), std::string::npos)
        << error->detail;
    // No request was counted, so the failure came before the server was reached.
    EXPECT_EQ(server.requestCount(), 0u);

    // The library is looked for again at the next request.
    ASSERT_TRUE(beside.place());
    const HttpResult found = client.get({server.host(), "/v6/latest/AED", {}, 5});
    const auto* response = std::get_if<HttpResponse>(&found);
    ASSERT_TRUE(response) << std::get<HttpError>(found).detail;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"({"ok":true})");
    EXPECT_EQ(server.requestCount(), 1u);

    // A cancel stops the request running in the library's client, and every later one.
    TestHttpsServer slow([](const TestRequest&) { return TestHttpsServer::Reply{200, "{}", 10'000}; });
    LibraryHttpClient waiting(testSettings(30));
    // The call blocks until it has a result, so it runs on its own thread while this one cancels
    // it. If an assertion below ends the test early, the future's destructor still waits for that
    // thread, before the client and server it refers to are destroyed.
    auto running = std::async(std::launch::async, [&] { return waiting.get({slow.host(), "/", {}, 30}); });
    // Waits up to 2000 times 10 ms, or 20 s, for the server to count the request; cancelling
    // sooner could test a request that had not yet started.
    for (int i = 0; i < 2000 && slow.requestCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(slow.requestCount(), 1u);
    waiting.cancel();
    EXPECT_EQ(kindOf(running.get()), HttpError::Kind::cancelled);
    // This goes to the quick server, which would have answered; its count stays at 1 because the
    // cancelled client sends nothing.
    EXPECT_EQ(kindOf(waiting.get({server.host(), "/", {}, 5})), HttpError::Kind::cancelled);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpLibrary, ACancelledClientNeedsNoLibrary) {
    const Beside beside(QStringLiteral(MIRVO_HTTP_LIBRARY));
    LibraryHttpClient client;
    client.cancel();
    // The library is absent here too, so getting cancelled and not cannotConnect shows that the
    // cancel takes precedence over the failed lookup.
    EXPECT_EQ(kindOf(client.get({"localhost:1", "/", {}, 5})), HttpError::Kind::cancelled);
}

TEST(HttpLibrary, WithoutItTheRateServiceSaysThatNoProviderCouldBeReached) {
    const Beside beside(QStringLiteral(MIRVO_HTTP_LIBRARY));
    // Declared before the store, so the folder is deleted only after the store and the services
    // using it are gone.
    QTemporaryDir folder;
    auto store = std::make_shared<Store>(
        QFile::encodeName(folder.filePath(QStringLiteral("mirvo.sqlite"))).toStdString());
    // The program's own services, with the program's client.
    RunServices services(store, std::make_shared<ManualScheduler>());
    const RateResult result = services.rates().refresh("AED").get();
    const auto* error = std::get_if<RateError>(&result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, RateError::Kind::offline);
    EXPECT_EQ(error->message, "Mirvo could not reach either rate provider. Check the network connection.");
}

TEST(QRLibrary, WithoutItThePageSaysNoCodeCanBeMadeAndOnceItIsThereTheCodeComesAMomentLater) {
    const Beside beside(QStringLiteral(MIRVO_QR_LIBRARY));
    PageTest::Run run;
    {
        QRView page(run.context());
        page.resize(1000, 900);
        page.show();
        // The library is opened on another thread: the first frame has no code, and no note either.
        EXPECT_TRUE(page.model().opening());
        EXPECT_FALSE(page.model().art());
        EXPECT_FALSE(page.emptyNote()->isVisibleTo(&page));
        EXPECT_TRUE(page.preview()->image().isNull());
        // Opening ends on failure as well as on success, so the missing art is checked only after
        // this wait.
        ASSERT_TRUE(waitUntil([&] { return !page.model().opening(); }));
        EXPECT_FALSE(page.model().art());
        EXPECT_TRUE(page.emptyNote()->isVisibleTo(&page));
        EXPECT_EQ(page.emptyNote()->text(), Loc::t("Type what the code should say."));
        EXPECT_FALSE(page.copyButton()->isVisibleTo(&page));
        EXPECT_FALSE(page.model().fileData(QStringLiteral("png")));
        // The thumbnails count as done even without the library; they simply stay null.
        ASSERT_TRUE(waitUntil([&] { return page.thumbnailsDone(); }));
        for (const QRTile* tile : page.tiles()) {
            EXPECT_TRUE(tile->thumbnail().isNull()) << tile->id().toStdString();
        }
    }

    // A page made later looks again.
    ASSERT_TRUE(beside.place());
    QRView page(run.context());
    page.resize(1000, 900);
    page.show();
    // The other thread may have opened it by now.
    if (page.model().opening()) {
        EXPECT_FALSE(page.model().art());
        EXPECT_FALSE(page.emptyNote()->isVisibleTo(&page));
        EXPECT_FALSE(page.copyButton()->isEnabled());
    }
    ASSERT_TRUE(waitUntil([&] { return !page.model().opening(); }));
    ASSERT_TRUE(page.model().art());
    EXPECT_FALSE(page.emptyNote()->isVisibleTo(&page));
    // With art present the button is enabled, whereas it was hidden after the failed opening and
    // disabled during this one.
    EXPECT_TRUE(page.copyButton()->isEnabled());
    EXPECT_EQ(page.preview()->image().width(), 600);
    const auto svg = page.model().fileData(QStringLiteral("svg"));
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->contains("<svg"));
    const auto pdf = page.model().fileData(QStringLiteral("pdf"));
    ASSERT_TRUE(pdf);
    // A PDF file begins with this signature, so the check tells real output from an empty or
    // mislabelled result.
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    // Every tile in view: the thumbnails are drawn for the tiles on screen.
    page.resize(1000, 4000);
    ASSERT_TRUE(waitUntil([&] { return page.thumbnailsDone(); }));
    for (const QRTile* tile : page.tiles()) {
        EXPECT_FALSE(tile->thumbnail().isNull()) << tile->id().toStdString();
    }
}

} // namespace
