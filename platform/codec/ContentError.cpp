#include "platform/codec/ContentError.h"

#include <iterator>

namespace platform {

std::string ContentError::ToString() const {
    std::string text;
    for (const std::string* part : {&file, &field, &message}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += ": ";
        text += *part;
    }
    return text;
}

void ContentErrors::Add(ContentError error) {
    m_errors.push_back(std::move(error));
}

void ContentErrors::Add(std::string file, std::string field, std::string message) {
    m_errors.push_back({std::move(file), std::move(field), std::move(message)});
}

void ContentErrors::Merge(const ContentErrors& other) {
    // Copied first: inserting a vector's own range into it is undefined.
    std::vector<ContentError> added = other.m_errors;
    m_errors.insert(m_errors.end(), std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
}

std::string ContentErrors::ToString() const {
    std::string text;
    for (const ContentError& error : m_errors) {
        if (&error != &m_errors.front())
            text += '\n';
        text += error.ToString();
    }
    return text;
}

}  // namespace platform
