#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace varnel {

class AbsExtFont;

// Face name to record. Ordered by UTF-16 code unit, so a map's names come out as its sorted list.
using FontMap = std::map<QString, std::shared_ptr<const AbsExtFont>>;

// The process-wide font state shared by every package: the three start-up maps (each absent
// until its loader runs) and the faces any document has loaded, which stay available by name
// for the rest of the process. Loading any face raises `generation`, which drops the cached
// name resolutions of every manager.
class FontRegistry final {
public:
    static FontRegistry& instance();
    // Forgets every map, as at process start (tests point the folders elsewhere first).
    static void resetForTesting();

    std::optional<FontMap> packagedFonts;
    std::optional<FontMap> userFonts;
    std::optional<FontMap> osFonts;
    FontMap documentFaces; // the later registration of a name wins

    quint64 generation() const { return generation_; }
    void faceLoaded() { ++generation_; }

private:
    quint64 generation_ = 0;
};

} // namespace varnel
