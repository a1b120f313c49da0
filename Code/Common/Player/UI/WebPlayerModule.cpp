// The entry of libtessaloom-web-player.so (see WebPlayerModule.h).
#include "Code/Common/Player/UI/WebPlayerModule.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <QOpenGLContext>
#include <QtDebug>

#include "Code/Common/CustomViews/VideoPlayerRules.h"

#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"

namespace QtWebEngineCore {
// The browser engine's set-up of the OpenGL context its views share with the windows, exported by
// Qt WebEngine Core. A program that links the engine has it run while its application object is
// made; one that opens the engine later runs it before the first view.
Q_DECL_IMPORT void initialize();
}  // namespace QtWebEngineCore

namespace {

QtMessageHandler forwardedMessages = nullptr;

// The engine's set-up ends by setting Qt::AA_ShareOpenGLContexts, which Qt then says should have
// been set before the application object. It was not on purpose: set there, every start would make
// the shared OpenGL context (with the driver stack) for a player most starts never show, and the
// set-up makes it here instead, which is all the attribute asks for. That one line is not printed;
// every other message goes on as it came.
void withoutLateAttributeNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts")) &&
        message.contains(QLatin1String("must be set before QCoreApplication is created"))) {
        return;
    }
    if (forwardedMessages) {
        forwardedMessages(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) QWidget* tessaloom_web_player_create(
    int interfaceVersion, tessaloom::YouTubePlayerView::EngineRequest* request, QWidget* parent) {
    if (interfaceVersion != tessaloom::webplayer::interfaceVersion || request == nullptr) return nullptr;
    // An engine that cannot start ends the process it runs in: the view shows its poster instead,
    // and the reason is told once.
    static const std::optional<std::string> refusal = [] {
        auto reason = tessaloom::webEngineRefusal(static_cast<unsigned>(::geteuid()), [](const char* name) {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        });
        if (reason) qWarning().noquote() << QString::fromStdString(*reason);
        return reason;
    }();
    if (refusal) return nullptr;
    static const bool prepared = [] {
        if (QOpenGLContext::globalShareContext() == nullptr) {
            forwardedMessages = qInstallMessageHandler(withoutLateAttributeNotice);
            QtWebEngineCore::initialize();
            qInstallMessageHandler(forwardedMessages);
        }
        return true;
    }();
    (void)prepared;
    return new tessaloom::WebEngineVideoPlayer(std::move(*request), {}, parent);
}
