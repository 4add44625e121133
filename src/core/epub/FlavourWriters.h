#pragma once

#include "epub/AbsEPUB3Writer.h"

namespace varnel {

// The plain EPUB 3 export: settings of flavour "EPUB 3.0", a portrait publication, pages whose
// viewport is the page's own size and whose SVG fills the reading system's screen.
class EPUB3Writer final : public AbsEPUB3Writer {
public:
    template <class... Args>
    explicit EPUB3Writer(Passkey, Args&&... args)
        : AbsEPUB3Writer(std::forward<Args>(args)...)
    {
    }

    QString shortName() const override { return QStringLiteral("EPUB3Writer"); }

private:

    void addMetaBookPageAttributes(VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg) override;
    void initOpf(CoreBook& book) override;
    bool setExportSpec() override;
};

// The KF8 export: the same package with settings of flavour "KF8", the Kindle's fixed-layout
// metadata and pages sized to the device.
class MobiWriter final : public AbsEPUB3Writer {
public:
    template <class... Args>
    explicit MobiWriter(Passkey, Args&&... args)
        : AbsEPUB3Writer(std::forward<Args>(args)...)
    {
    }

    QString shortName() const override { return QStringLiteral("MobiWriter"); }

private:

    void addMetaBookPageAttributes(VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg) override;
    void initOpf(CoreBook& book) override;
    bool setExportSpec() override;
};

} // namespace varnel
