#pragma once

#include <QByteArray>

namespace varnel::testing {

// Generated document files for the tests and benchmarks that open large forms: one book of
// pages of named text cells. With `formulas` false each formula span is a plain span holding
// "0" instead, so the same file can be opened without any expression.

// The document up to the first page: the version, a book, page and graph style, `textStyles`
// text styles "T0" ... (font sizes 8 to 27), and the book's start.
inline QByteArray generatedPrologue(int textStyles = 0)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><varnel:document xmlns:varnel="http://varneldoc.org/ns/vnl" xmlns:svg="http://www.w3.org/2000/svg"><varnel:version varnel:vnl-version="1.00"/><varnel:styles>)"
                     R"(<varnel:style varnel:name="B1"><varnel:book-properties varnel:number-of-columns="2" varnel:page-gap="18.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="PS1"><varnel:page-properties varnel:page-width="612.0" varnel:page-height="792.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="G1"><varnel:graphic-properties varnel:shape-line-width="1.0pt" varnel:shape-line-color="#000000"/></varnel:style>)";
    for (int i = 0; i < textStyles; ++i)
        xml += "<varnel:style varnel:name=\"T" + QByteArray::number(i)
            + "\"><varnel:span-properties varnel:font-size=\"" + QByteArray::number(8 + i % 20) + ".0pt\"/></varnel:style>";
    return xml + R"(</varnel:styles><varnel:package><varnel:book varnel:book-style="B1" varnel:page-style="PS1">)";
}

inline QByteArray generatedEpilogue()
{
    return "</varnel:book></varnel:package></varnel:document>";
}

// A cell named "n<n>" whose one line holds the given spans.
inline QByteArray generatedCell(int n, const QByteArray& spans)
{
    return "<varnel:cell xml:id=\"text-" + QByteArray::number(n)
        + R"(" varnel:graph-style="G1" varnel:cell-security="CS1" varnel:x="10.0" varnel:y="10.0" varnel:x2="200.0" varnel:y2="100.0"><varnel:text-canvas varnel:name="n)"
        + QByteArray::number(n) + R"("><varnel:text-line varnel:first="true">)" + spans
        + "</varnel:text-line></varnel:text-canvas></varnel:cell>";
}

inline QByteArray formulaSpan(const QByteArray& formula, bool formulas)
{
    if (!formulas)
        return "<varnel:span>0</varnel:span>";
    return "<varnel:span varnel:formula=\"" + formula + "\">0</varnel:span>";
}

// A ledger: the cells n0 ... n<rows-1>, ten a page, each showing one formula "n<k+1> + 1"
// but the last, which holds the text "1"; so cell nk reads rows - k and the first field shows
// the number of rows.
inline QByteArray ledgerContent(int rows, bool formulas = true)
{
    constexpr int cellsPerPage = 10;
    QByteArray xml = generatedPrologue();
    for (int n = 0; n < rows; ++n) {
        if (n % cellsPerPage == 0)
            xml += "<varnel:page xml:id=\"page-" + QByteArray::number(n / cellsPerPage) + "\">";
        const QByteArray spans = n + 1 < rows
            ? formulaSpan("n" + QByteArray::number(n + 1) + " + 1", formulas)
            : QByteArray("<varnel:span>1</varnel:span>");
        xml += generatedCell(n, spans);
        if (n % cellsPerPage == cellsPerPage - 1 || n + 1 == rows)
            xml += "</varnel:page>";
    }
    return xml + generatedEpilogue();
}

// A ring: `pages` pages of four cells, each holding nine words in text styles T0 ... T999 and
// a formula reading the next cell ("n<k+1> + 1", the last cell's reading n0).
inline QByteArray ringContent(int pages, bool formulas = true)
{
    constexpr int cellsPerPage = 4;
    constexpr int wordsPerCell = 9;
    constexpr int styleCount = 1000;
    QByteArray xml = generatedPrologue(styleCount);
    const int cells = pages * cellsPerPage;
    int span = 0;
    for (int p = 0; p < pages; ++p) {
        xml += "<varnel:page xml:id=\"page-" + QByteArray::number(p) + "\">";
        for (int c = 0; c < cellsPerPage; ++c) {
            const int n = p * cellsPerPage + c;
            QByteArray spans;
            for (int s = 0; s < wordsPerCell; ++s, ++span)
                spans += "<varnel:span varnel:text-style=\"T" + QByteArray::number(span % styleCount) + "\">word"
                    + QByteArray::number(s) + " </varnel:span>";
            spans += formulaSpan("n" + QByteArray::number((n + 1) % cells) + " + 1", formulas);
            ++span;
            xml += generatedCell(n, spans);
        }
        xml += "</varnel:page>";
    }
    return xml + generatedEpilogue();
}

} // namespace varnel::testing
