#pragma once

#include <QString>

class QClipboard;

namespace varnel {

// The system clipboard and the names of the data formats the clipboard service uses. Our own
// formats carry snapshots inside this process only; another program sees the plain text and
// the pictures.
class FX_Transfer final {
public:
    static inline const QString bookFormat = QStringLiteral("VnlBook");
    static inline const QString pageFormat = QStringLiteral("VnlPage");
    static inline const QString partFormat = QStringLiteral("VnlMarquee");
    static inline const QString imageFormat = QStringLiteral("VnlImage");
    static inline const QString textPacketFormat = QStringLiteral("VnlTextPacket");
    // Named beside the others; nothing puts or reads them.
    static inline const QString rtfStreamFormat = QStringLiteral("text/rtf; class=QIODevice");
    static inline const QString rtfFormat = QStringLiteral("RTF");
    static inline const QString htmlFormat = QStringLiteral("text/html");

    // The application's system clipboard, fetched on first use; none without a GUI application.
    static QClipboard* clipboard();
};

} // namespace varnel
