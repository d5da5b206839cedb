#pragma once
#include <string>

// A copy of the repository's assets/ in a fresh temporary folder, removed again at the end of its
// life, for breaking one thing and letting the validator find it.
class ContentCopy {
public:
    ContentCopy();
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::string& directory() const { return directory_; }
    // Copies every file beneath `overlay` over the copy, at the same relative paths.
    void overlay(const std::string& overlay) const;
    // Replaces the first match of `pattern` (ECMAScript regex) in the file `relative`; fails the test
    // when nothing matches, so a case cannot pass without breaking anything.
    void edit(const std::string& relative, const std::string& pattern, const std::string& replacement) const;
    void remove(const std::string& relative) const;

private:
    std::string directory_;
};
