#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A line of text: the code points [begin, end) of the text it was cut from, without the "\n" that
// ended it and without the spaces at a wrap.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
};

// How wide the code points [begin, end) of the text are when drawn as one line, in any unit.
using LineMeasure = std::function<float(size_t begin, size_t end)>;

// Cuts text into lines: at every "\n", and with a positive `maxWidth` also wherever the next
// piece would not fit (greedy). A wrap may fall after a space (Latin words), between two characters
// when either is CJK (not before closing or after opening punctuation), and anywhere when
// `breakAnywhere` is set. A piece that fits no line alone is cut between characters. Empty text
// gives no lines; a trailing "\n" gives an empty last line.
std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, bool breakAnywhere,
                                 const LineMeasure& measure);
// The same into `lines`, whose storage is reused.
void breakLines(const std::u32string& text, float maxWidth, bool breakAnywhere, const LineMeasure& measure,
                std::vector<TextLine>& lines);

// Ideographs, kana, CJK symbols and full-width forms: scripts written without spaces.
bool isCjk(char32_t c);

}  // namespace engine
