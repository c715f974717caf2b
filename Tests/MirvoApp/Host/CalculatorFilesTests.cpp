/*
 * Checks how a requested path is turned into a file of the page folder, with its type and headers,
 * and when nothing is returned. Each fixture test builds its own tree on disk, placed so that a
 * path leading out of the folder would find a real file there. The remaining tests look at the
 * type table alone and at the page built into the program's resources.
 */
#include "MirvoApp/Host/Web/CalculatorFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A page folder "web" beside a folder "web2" and a secret file, with links leading in and out.
class CalculatorFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QDir base(dir_.path());
        ASSERT_TRUE(base.mkpath(QStringLiteral("web/sub")));
        // The name starts with "web" on purpose: a bare comparison of path beginnings would take a
        // file in web2 for one inside web.
        ASSERT_TRUE(base.mkpath(QStringLiteral("web2")));
        write(QStringLiteral("web/index.html"), "<!doctype html><p>home</p>");
        write(QStringLiteral("web/sub/page.js"), "export const x = 1;\n");
        write(QStringLiteral("web/data.JSON"), "{\"a\": 1}");
        write(QStringLiteral("web/LOUD.HTML"), "<p>loud</p>");
        write(QStringLiteral("web/noext"), "plain");
        write(QStringLiteral("web2/other.html"), "<p>sibling</p>");
        write(QStringLiteral("secret.txt"), "not for the page");
        // The link's own name lies inside the folder and its target outside, so checking the
        // requested path alone would not be enough to refuse it.
        ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("secret.txt")),
                                dir_.filePath(QStringLiteral("web/leak.txt"))));
        // Links a .txt name to an HTML file, so that the type taken from the name can be told from
        // the type of the target.
        ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("web/index.html")),
                                dir_.filePath(QStringLiteral("web/home.txt"))));
        root_ = dir_.filePath(QStringLiteral("web"));
    }

    // A failed assertion leaves this helper but not SetUp(), which goes on with the next file; the
    // failure is still recorded. The destructor of QFile closes the file and writes out what is
    // buffered.
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Removes the whole tree when the fixture is destroyed, so tests cannot see each other's
    // files.
    QTemporaryDir dir_;
    QString root_;
};

TEST_F(CalculatorFilesTest, PathsInsideTheFolderAreServed) {
    struct Case {
        const char* path;
        const char* body;
        const char* type;
    };
    // An empty path and "/" both mean index.html. There is no folder "a", yet "/a/../index.html"
    // is served, so the dots are resolved in the text of the path and not by walking the disk.
    const Case cases[] = {
        {"", "<!doctype html><p>home</p>", "text/html; charset=utf-8"},
        {"/", "<!doctype html><p>home</p>", "text/html; charset=utf-8"},
        {"/index.html", "<!doctype html><p>home</p>", "text/html; charset=utf-8"},
        {"/a/../index.html", "<!doctype html><p>home</p>", "text/html; charset=utf-8"},
        {"/sub/../index.html", "<!doctype html><p>home</p>", "text/html; charset=utf-8"},
        {"/./sub/page.js", "export const x = 1;\n", "text/javascript; charset=utf-8"},
        {"/data.JSON", "{\"a\": 1}", "application/octet-stream"},
        {"/LOUD.HTML", "<p>loud</p>", "text/html; charset=utf-8"},
        {"/noext", "plain", "application/octet-stream"},
        // A link that stays inside the folder is served, typed by the name asked for.
        {"/home.txt", "<!doctype html><p>home</p>", "text/plain; charset=utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto response = CalculatorFiles::respond(root_, QString::fromUtf8(c.path));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, QByteArray(c.body));
        EXPECT_EQ(response->contentType, QByteArray(c.type));
    }
}

TEST_F(CalculatorFilesTest, NothingOutsideTheFolderNorAnythingMissingIsServed) {
    // Most of these lead to something that exists, so a refusal cannot be put down to a missing
    // file. "/." names the folder itself and, unlike "/", is not replaced by index.html.
    const char* paths[] = {
        "/../secret.txt",
        "/sub/../../secret.txt",
        "/../web2/other.html",
        "/../web/../secret.txt",
        "/leak.txt", // a link inside that leads out
        "/missing.html",
        "/sub", // a folder is no file
        "/sub/",
        "/.",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(CalculatorFiles::respond(root_, QString::fromUtf8(path)).has_value());
    }
    // The part before the null character names an existing file, and a C string would end there.
    // The path is put together as a QString so that the null and the "x" after it survive.
    EXPECT_FALSE(
        CalculatorFiles::respond(root_, QStringLiteral("/index.html") + QChar(u'\0') + QStringLiteral("x"))
            .has_value());
    EXPECT_FALSE(
        CalculatorFiles::respond(dir_.filePath(QStringLiteral("nowhere")), QStringLiteral("/")).has_value());
}

TEST_F(CalculatorFilesTest, TheResponseCarriesTheLengthOfTheBytesAndTheFixedHeaders) {
    const auto response = CalculatorFiles::respond(root_, QStringLiteral("/sub/page.js"));
    ASSERT_TRUE(response.has_value());
    // The order of the headers is compared too, since both sides are lists. The two Cross-Origin
    // headers work as a pair: a browser engine isolates the page when both are present.
    const QList<QPair<QByteArray, QByteArray>> expected = {
        {"Content-Type", "text/javascript; charset=utf-8"},
        {"Content-Length", QByteArray::number(response->body.size())},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Embedder-Policy", "require-corp"},
        {"Cache-Control", "no-cache"},
    };
    EXPECT_EQ(response->headers, expected);
    // Nineteen characters and the line break; a length counted without the line break would be one
    // short.
    EXPECT_EQ(response->body.size(), 20);
}

TEST(CalculatorFilesMime, ExtensionsAreComparedInLowerCase) {
    // Extensions must match as a whole: "woff2" does not pass for "woff", nor "htm" for "html".
    // What the table does not know, including no extension, gets the general binary type.
    const std::pair<const char*, const char*> cases[] = {
        {"html", "text/html; charset=utf-8"},
        {"HTML", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"woff", "font/woff"},
        {"wasm", "application/wasm"},
        {"txt", "text/plain; charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"htm", "application/octet-stream"},
        {"json", "application/octet-stream"},
        {"png", "application/octet-stream"},
        {"woff2", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [extension, type] : cases) {
        EXPECT_EQ(CalculatorFiles::mime(QString::fromUtf8(extension)), QByteArray(type)) << extension;
    }
}

TEST(CalculatorFilesBundle, TheCalculatorPageIsCompiledIntoTheProgram) {
    // A path that starts with ":/" is read from the resources compiled into the program, so this
    // works without any folder on disk.
    const auto page = CalculatorFiles::respond(QStringLiteral(":/web"), QStringLiteral("/"));
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->body.contains("<script type=\"module\" src=\"js/app.js\">"));
    // One script, the page's modules joined: nothing else is asked for before the page can run.
    EXPECT_FALSE(page->body.contains("modulepreload"));
    const auto script = CalculatorFiles::respond(QStringLiteral(":/web"), QStringLiteral("/js/app.js"));
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->contentType, QByteArray("text/javascript; charset=utf-8"));
    EXPECT_TRUE(script->body.contains("function evaluateSheet("));
    // The leading line break limits the search to import statements at the start of a line; the
    // word inside other text does no harm.
    EXPECT_FALSE(script->body.contains("\nimport "));
    EXPECT_FALSE(
        CalculatorFiles::respond(QStringLiteral(":/web"), QStringLiteral("/js/bridge.js")).has_value());
    // Climbing out of the folder must fail among the resources just as it does on disk.
    EXPECT_FALSE(
        CalculatorFiles::respond(QStringLiteral(":/web"), QStringLiteral("/../ar.json")).has_value());
}

} // namespace
