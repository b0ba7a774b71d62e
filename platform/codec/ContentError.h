// Errors found while loading content, each naming the file and the field, so
// a loader can report every problem in a file at once instead of the first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct ContentError {
    std::string file;
    std::string field;  // dotted path from the file's root; empty for the whole file
    std::string message;

    // "file: field: message", leaving out an empty part.
    std::string ToString() const;
};

class ContentErrors {
public:
    void Add(ContentError error);
    void Add(std::string file, std::string field, std::string message);
    void Merge(const ContentErrors& other);

    bool Empty() const { return m_errors.empty(); }
    size_t Count() const { return m_errors.size(); }
    const ContentError& operator[](size_t index) const { return m_errors[index]; }
    std::vector<ContentError>::const_iterator begin() const { return m_errors.begin(); }
    std::vector<ContentError>::const_iterator end() const { return m_errors.end(); }

    // One error a line, without a final line break.
    std::string ToString() const;

private:
    std::vector<ContentError> m_errors;
};

}  // namespace platform
