/*
 * Pairs each failure code with its message as compile-time constants. Code that catches a failure
 * passes one of them to AbsLogger::logUserAndFile, which wraps it in a LogEntry and sends it to
 * the loggers. Constants are picked by name, so gaps in the numbering do no harm.
 */
#pragma once

namespace varnel {

// One coded failure: the level letter and three digits, and its fixed text.
struct LogCode {
    // Both pointers refer to string literals, which live as long as the program, so a LogCode can
    // be copied freely. LogEntry reads them as Latin-1, so a character outside that set would come
    // out garbled in the log.
    const char* code;
    const char* text;
};

// The one table of error codes of the whole system. The texts are fixed and
// appear in log files and the console exactly as written here, spelling included.
namespace codes {
// Being inline constexpr, the constants need no start-up code and can be used even while other
// static objects are being built. The name and the quoted code are typed separately, so a new
// entry must repeat the same code in both.
inline constexpr LogCode E004{"E004", "Build VNL IO exception"};
inline constexpr LogCode E011{"E011", "Build VNL package exception"};
inline constexpr LogCode E015{"E015", "Varneldoc settings file write exception"};
inline constexpr LogCode E017{"E017", "Varneldoc settings file not found exception"};
inline constexpr LogCode E019{"E019", "Varneldoc settings file IO exception"};
inline constexpr LogCode E020{"E020", "Varneldoc settings file null pointer exception"};
inline constexpr LogCode E027{"E027", "VNL file IO exception"};
inline constexpr LogCode E029{"E029", "Output UTF8 exception"};
// Shares its text with E029: only the code tells the two apart in a log.
inline constexpr LogCode E030{"E030", "Output UTF8 exception"};
inline constexpr LogCode E033{"E033", "Failed to prase double number in VNL file exception"};
inline constexpr LogCode E037{"E037", "Build image in VNL file exception"};
inline constexpr LogCode E039{"E039", "Save VNL file exception"};
inline constexpr LogCode E040{"E040", "Save font to VNL file exception"};
inline constexpr LogCode E042{"E042", "Open VNL file exception"};
inline constexpr LogCode E043{"E043", "Close VNL file exception"};
inline constexpr LogCode E044{"E044", "Save fonts VNL file exception"};
inline constexpr LogCode E045{"E045", "Save chain link exception"};
inline constexpr LogCode E046{"E046", "Save image exception"};
inline constexpr LogCode E047{"E047", "Load fonts from VNL file exception"};
inline constexpr LogCode E049{"E049", "Load font from VNL file exception"};
inline constexpr LogCode E051{"E051", "System clipboard postserialize exception"};
inline constexpr LogCode E054{"E054", "Varneldoc cusor exception"};
inline constexpr LogCode E058{"E058", "Varneldoc text selection exception"};
inline constexpr LogCode E060{"E060", "Parse Varneldoc expression exception"};
inline constexpr LogCode E061{"E061", "Parse percent number exception"};
inline constexpr LogCode E062{"E062", "Parse checkbox expression exception"};
inline constexpr LogCode E076{"E076", "EPUB3 Mime exception"};
inline constexpr LogCode E077{"E077", "EPUB3 meta exception"};
inline constexpr LogCode E078{"E078", "EPUB3 nav exception"};
inline constexpr LogCode E079{"E079", "EPUB3 opf exception"};
inline constexpr LogCode E080{"E080", "EPUB3 page exception"};
inline constexpr LogCode E089{"E089", "Failed to open recent File"};
// The level letter is just part of the string; logUserAndFile treats a W entry exactly like an E
// one.
inline constexpr LogCode W117{"W117", "Warning: Varneldoc Export settings file not found"};
inline constexpr LogCode E118{"E118", "Varneldoc Export settings file parse exception"};
inline constexpr LogCode E119{"E119", "Varneldoc Export settings file IO exception"};
inline constexpr LogCode E120{"E120", "Varneldoc Export settings file null pointer exception"};
inline constexpr LogCode E121{"E121", "Varneldoc Export settings file value exception"};
inline constexpr LogCode E122{"E122", "Pasted text too long"};
// Reported by GeometryFile for its first failed write only.
inline constexpr LogCode E123{"E123", "Varneldoc geometry file write exception"};
} // namespace codes

} // namespace varnel
