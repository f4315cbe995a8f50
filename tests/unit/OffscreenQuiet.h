#pragma once

#include <cstdio>

#include <QtGlobal>

namespace nerith::test {

// The offscreen platform says of every window call it has no use for (raise, size hints,
// masks) that it does not support it; those lines say nothing about the code under test.
inline void quietOffscreenPlatform() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                         const QString &message) {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
    });
}

} // namespace nerith::test
