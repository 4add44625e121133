/*
 * Builds the operating-system font list from a constant table of display names and file names. The
 * rows are literals fixed at compile time, and allWindowsFontSpecList turns them into VnlFontSpec
 * objects on request, in table order. No state is kept between calls and the disk is not touched,
 * so a row tells how a face is named and which file to look for, not that the file is present.
 */
#include "FX_ExtFont.h"
#include "VnlFontSpec.h"

#include <array>

namespace varnel {

namespace {

// Both members are bare pointers to string literals, which live as long as the program, so the
// table can be constexpr and needs no construction at start-up. The array length is written by
// hand: a row added without raising 112 fails to compile. A row removed without lowering it does
// compile, and leaves a last row of two null pointers, which become a spec with empty names.
struct Row {
    // The full face name with its style, not just a family: "Arial" and "Arial Bold Italic" are
    // separate rows and give separate specs. No name appears twice in the table.
    const char* displayName;
    // A bare file name without a folder. It cannot be derived from the display name: "Lucida Sans
    // Unicode" is l_10646.ttf, and bold italic ends in "bi" for Arial but in "z" for Calibri.
    const char* fontFile;
};

// Display name and file name of each face; file names keep their own case.
constexpr std::array<Row, 112> rows{{
        {"Arial", "arial.ttf"},
        {"Arial Bold", "arialbd.ttf"},
        {"Arial Bold Italic", "arialbi.ttf"},
        {"Arial Italic", "ariali.ttf"},
        {"Arial Black", "ariblk.ttf"},
        {"Calibri", "calibri.ttf"},
        {"Calibri Bold", "calibrib.ttf"},
        {"Calibri Italic", "calibrii.ttf"},
        {"Calibri Light", "calibril.ttf"},
        {"Calibri Light Italic", "calibrili.ttf"},
        {"Calibri Bold Italic", "calibriz.ttf"},
        {"Cambria Bold", "cambriab.ttf"},
        {"Cambria Italic", "cambriai.ttf"},
        {"Cambria Bold Italic", "cambriaz.ttf"},
        {"Candara", "Candara.ttf"},
        {"Candara Bold", "Candarab.ttf"},
        {"Candara Italic", "Candarai.ttf"},
        {"Candara Light", "Candaral.ttf"},
        {"Candara Light Italic", "Candarali.ttf"},
        {"Candara Bold Italic", "Candaraz.ttf"},
        {"Comic Sans MS", "comic.ttf"},
        {"Comic Sans MS Bold", "comicbd.ttf"},
        {"Comic Sans MS Italic", "comici.ttf"},
        {"Comic Sans MS Bold Italic", "comicz.ttf"},
        {"Consolas", "consola.ttf"},
        {"Consolas Bold", "consolab.ttf"},
        {"Consolas Italic", "consolai.ttf"},
        {"Consolas Bold Italic", "consolaz.ttf"},
        {"Constantia", "constan.ttf"},
        {"Constantia Bold", "constanb.ttf"},
        {"Constantia Italic", "constani.ttf"},
        {"Constantia Bold Italic", "constanz.ttf"},
        {"Corbel", "corbel.ttf"},
        {"Corbel Bold", "corbelb.ttf"},
        {"Corbel Italic", "corbeli.ttf"},
        {"Corbel Light", "corbell.ttf"},
        {"Corbel Light Italic", "corbelli.ttf"},
        {"Corbel Bold Italic", "corbelz.ttf"},
        {"Courier New", "cour.ttf"},
        {"Courier New Bold", "courbd.ttf"},
        {"Courier New Bold Italic", "courbi.ttf"},
        {"Courier New Italic", "couri.ttf"},
        {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Bold Oblique", "DejaVuSans-BoldOblique.ttf"},
        {"DejaVu Sans ExtraLight", "DejaVuSans-ExtraLight.ttf"},
        {"DejaVu Sans Oblique", "DejaVuSans-Oblique.ttf"},
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"DejaVu Sans Condensed Bold", "DejaVuSansCondensed-Bold.ttf"},
        {"DejaVu Sans Condensed Bold Oblique", "DejaVuSansCondensed-BoldOblique.ttf"},
        {"DejaVu Sans Condensed Oblique", "DejaVuSansCondensed-Oblique.ttf"},
        {"DejaVu Sans Condensed", "DejaVuSansCondensed.ttf"},
        {"DejaVu Sans Mono Bold", "DejaVuSansMono-Bold.ttf"},
        {"DejaVu Sans Mono Bold Oblique", "DejaVuSansMono-BoldOblique.ttf"},
        {"DejaVu Sans Mono Oblique", "DejaVuSansMono-Oblique.ttf"},
        {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
        {"DejaVu Serif Bold", "DejaVuSerif-Bold.ttf"},
        {"DejaVu Serif Bold Italic", "DejaVuSerif-BoldItalic.ttf"},
        {"DejaVu Serif Italic", "DejaVuSerif-Italic.ttf"},
        {"DejaVu Serif", "DejaVuSerif.ttf"},
        {"DejaVu Serif Condensed Bold", "DejaVuSerifCondensed-Bold.ttf"},
        {"DejaVu Serif Condensed Bold Italic", "DejaVuSerifCondensed-BoldItalic.ttf"},
        {"DejaVu Serif Condensed Italic", "DejaVuSerifCondensed-Italic.ttf"},
        {"DejaVu Serif Condensed", "DejaVuSerifCondensed.ttf"},
        {"Franklin Gothic Medium", "framd.ttf"},
        {"Franklin Gothic Medium Italic", "framdit.ttf"},
        {"Gabriola", "Gabriola.ttf"},
        {"Georgia", "georgia.ttf"},
        {"Georgia Bold", "georgiab.ttf"},
        {"Georgia Italic", "georgiai.ttf"},
        {"Georgia Bold Italic", "georgiaz.ttf"},
        {"Impact", "impact.ttf"},
        {"Lucida Console", "lucon.ttf"},
        {"Lucida Sans Unicode", "l_10646.ttf"},
        {"Microsoft Sans Serif", "micross.ttf"},
        {"Palatino Linotype", "pala.ttf"},
        {"Palatino Linotype Bold", "palab.ttf"},
        {"Palatino Linotype Bold Italic", "palabi.ttf"},
        {"Palatino Linotype Italic", "palai.ttf"},
        {"Segoe MDL2 Assets", "segmdl2.ttf"},
        {"Segoe Print", "segoepr.ttf"},
        {"Segoe Print Bold", "segoeprb.ttf"},
        {"Segoe Script", "segoesc.ttf"},
        {"Segoe Script Bold", "segoescb.ttf"},
        {"Segoe UI", "segoeui.ttf"},
        {"Segoe UI Bold", "segoeuib.ttf"},
        {"Segoe UI Italic", "segoeuii.ttf"},
        {"Segoe UI Light", "segoeuil.ttf"},
        {"Segoe UI Semilight", "segoeuisl.ttf"},
        {"Segoe UI Bold Italic", "segoeuiz.ttf"},
        {"Segoe UI Black", "seguibl.ttf"},
        {"Segoe UI Black Italic", "seguibli.ttf"},
        {"Segoe UI Emoji", "seguiemj.ttf"},
        {"Segoe UI Historic", "seguihis.ttf"},
        {"Segoe UI Light Italic", "seguili.ttf"},
        {"Segoe UI Semibold", "seguisb.ttf"},
        {"Segoe UI Semibold Italic", "seguisbi.ttf"},
        {"Segoe UI Semilight Italic", "seguisli.ttf"},
        {"Segoe UI Symbol", "seguisym.ttf"},
        {"Tahoma", "tahoma.ttf"},
        {"Tahoma Bold", "tahomabd.ttf"},
        {"Times New Roman", "times.ttf"},
        {"Times New Roman Bold", "timesbd.ttf"},
        {"Times New Roman Bold Italic", "timesbi.ttf"},
        {"Times New Roman Italic", "timesi.ttf"},
        {"Trebuchet MS", "trebuc.ttf"},
        {"Trebuchet MS Bold", "trebucbd.ttf"},
        {"Trebuchet MS Bold Italic", "trebucbi.ttf"},
        {"Trebuchet MS Italic", "trebucit.ttf"},
        {"Verdana", "verdana.ttf"},
        {"Verdana Bold", "verdanab.ttf"},
        {"Verdana Italic", "verdanai.ttf"},
        {"Verdana Bold Italic", "verdanaz.ttf"},
}};

} // namespace

// Each call makes a new vector with new spec objects, so two results share nothing and a caller
// may reorder or shorten its own list.
std::vector<std::shared_ptr<VnlFontSpec>> FX_WindowsFont::allWindowsFontSpecList()
{
    std::vector<std::shared_ptr<VnlFontSpec>> list;
    // Room for all 112 pointers is taken first, so the vector does not regrow while it is filled.
    list.reserve(rows.size());
    // fromLatin1 reads each byte as one character, which suits the ASCII names of the table; an
    // accented letter in UTF-8 would come out as two wrong characters. The constructor takes two
    // QStrings, display name first, so swapping them would still compile. The first row gives a
    // spec that prints as "Arial arial.ttf".
    for (const Row& row : rows)
        list.push_back(std::make_shared<VnlFontSpec>(QString::fromLatin1(row.displayName), QString::fromLatin1(row.fontFile)));
    return list;
}

} // namespace varnel
