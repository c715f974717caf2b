#include "MirvoApp/Controls/Clipboard.h"

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoCore/Dates/DataTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void put(QMimeData* data) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setMimeData(data, QClipboard::Clipboard);
    } else {
        delete data;
    }
}

} // namespace

namespace Clipboard {

void copyText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    put(data);
}

void copyRich(const QString& html, const QString& plain) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plain);
    put(data);
}

void copy(const DataTable& table) {
    const QString tsv = toQString(table.tsv());
    auto* data = new QMimeData;
    data->setHtml(toQString(table.html()));
    data->setData(QString::fromLatin1(tabularType), tsv.toUtf8());
    data->setText(tsv);
    put(data);
}

} // namespace Clipboard
