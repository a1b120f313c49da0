#include "ViewKit/ConvertHtml.h"

#include <QTextDocument>
#include <QVariant>

#include "BaseKit/UnicodeText.h"

namespace basekit {

namespace {

// QTextDocument would read local files for <img> and style sheets; a text from a server must not.
class OfflineTextDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

std::unique_ptr<QTextDocument> convertHtml(std::string_view text) {
    if (!basekit::isValidUTF8(text)) return nullptr;
    auto document = std::make_unique<OfflineTextDocument>();
    document->setHtml(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return document;
}

}  // namespace basekit
