/*
 * Cuts text into index ranges, first at newlines and then, for a paragraph that is too wide, at
 * wrap points. breakLines splits off the paragraphs, breakParagraph cuts lines from each in turn,
 * and wrapPoint finds each cut by asking the caller's measure for widths. The text is not copied
 * or changed; the lines are only positions in it.
 */
#include "engine/render/detail/LineBreaker.h"

#include <string_view>

namespace engine {
namespace {

constexpr char32_t kNewline = U'\n';

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Japanese line-start and line-end rules (kinsoku), kept to the common marks.
bool mayNotStartLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！ー」』）】〕〉》｝］…‥ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool mayNotEndLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"「『（【〔〈《｛［([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// The order of the tests matters. Refusing a break before a space puts the cut after the last
// space of a run, and the punctuation rules must come before the CJK test because isCjk also
// covers marks such as U+3002.
bool canBreakBetween(char32_t before, char32_t after, bool breakAnywhere) {
    if (isSpace(after)) return false;
    if (isSpace(before)) return true;
    if (mayNotStartLine(after) || mayNotEndLine(before)) return false;
    return breakAnywhere || isCjk(before) || isCjk(after);
}

size_t trimSpacesBack(const std::u32string& text, size_t begin, size_t end) {
    while (end > begin && isSpace(text[end - 1])) --end;
    return end;
}

size_t skipSpaces(const std::u32string& text, size_t begin, size_t end) {
    while (begin < end && isSpace(text[begin])) ++begin;
    return begin;
}

// Where the line starting at `start` ends within the paragraph [start, end): the last wrap point
// that fits, else as many characters as fit (at least one).
size_t wrapPoint(const std::u32string& text, size_t start, size_t end, float maxWidth, bool breakAnywhere,
                 const LineMeasure& measure) {
    // Zero can stand for "none found" because every candidate is at least start + 1.
    size_t lastFit = 0;
    for (size_t p = start + 1; p <= end; ++p) {
        if (p < end && !canBreakBetween(text[p - 1], text[p], breakAnywhere)) continue;
        // Spaces at the cut do not count towards the width. With characters 1 wide and a limit of
        // 5, "aa bb cc" can be cut at 3, 6 or 8; 6 measures "aa bb" and fits, 8 does not, so the
        // cut is 6.
        if (measure(start, trimSpacesBack(text, start, p)) > maxWidth) break;
        lastFit = p;
    }
    if (lastFit != 0) return lastFit;
    // Not even the first piece fits, so it is cut by characters, without regard to punctuation.
    // One character is taken even if it is too wide, or breakParagraph would never advance.
    size_t p = start + 1;
    while (p < end && measure(start, p + 1) <= maxWidth) ++p;
    return p;
}

void breakParagraph(const std::u32string& text, size_t begin, size_t end, float maxWidth, bool breakAnywhere,
                    const LineMeasure& measure, std::vector<TextLine>& lines) {
    // An empty paragraph still yields a line, which keeps blank lines. A paragraph that fits is
    // kept whole, including its outer spaces.
    if (maxWidth <= 0 || begin == end || measure(begin, end) <= maxWidth) {
        lines.push_back({begin, end});
        return;
    }
    size_t start = begin;
    while (start < end) {
        size_t cut = wrapPoint(text, start, end, maxWidth, breakAnywhere, measure);
        lines.push_back({start, trimSpacesBack(text, start, cut)});
        // A cut by characters can land just before a space, which must not open the next line. If
        // only spaces remain, the loop ends without an extra line.
        start = skipSpaces(text, cut, end);
    }
}

}  // namespace

// The range includes the ideographic space U+3000, so callers that treat spaces differently must
// test for them first.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK symbols, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, bool breakAnywhere,
                                 const LineMeasure& measure) {
    std::vector<TextLine> lines;
    breakLines(text, maxWidth, breakAnywhere, measure, lines);
    return lines;
}

void breakLines(const std::u32string& text, float maxWidth, bool breakAnywhere, const LineMeasure& measure,
                std::vector<TextLine>& lines) {
    lines.clear();
    if (text.empty()) return;
    size_t begin = 0;
    while (true) {
        size_t newline = text.find(kNewline, begin);
        size_t end = newline == std::u32string::npos ? text.size() : newline;
        if (end > begin && text[end - 1] == U'\r') --end;  // CRLF line ends in content files
        breakParagraph(text, begin, end, maxWidth, breakAnywhere, measure, lines);
        // Tested after the paragraph is added, so text ending in a newline gets its empty last
        // line: "a" plus a newline gives [0, 1) and [2, 2).
        if (newline == std::u32string::npos) break;
        begin = newline + 1;
    }
}

}  // namespace engine
