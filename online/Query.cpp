/*
 * Builds the text of a read query from chained calls. The And, Or and Like families form one
 * condition each through Condition() and join it to the text gathered so far, and ToString() puts
 * the clauses together at the end. Nothing is sent or parsed here, and ToString() leaves the query
 * unchanged, so it can be extended and written again.
 */
#include "online/Query.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

const char* CollectionTypeName(CollectionType type) {
    switch (type) {
        case CollectionType::users:
            return "users";
        case CollectionType::storage:
            return "storage";
        case CollectionType::leaderboard_record:
            return "leaderboard_record";
    }
    // Reached just for a number outside the enumerators, which is read as users.
    return "users";
}

Query::Query(CollectionType collectionType, std::string sort, bool descending, int skip, int limit)
    : m_collectionType(collectionType),
      m_sort(std::move(sort)),
      m_descending(descending),
      m_skip(skip),
      m_limit(limit) {}

// The match is exact, including case: "like" is reported and becomes "=". The query is still
// built, with a different meaning, so the log is the only sign.
std::string Query::CheckOp(const std::string& op) {
    static constexpr const char* SUPPORTED[] = {">=", "=", "<", ">", "LIKE", "<>", "<=", "BETWEEN"};
    for (const char* supported : SUPPORTED) {
        if (op == supported)
            return op;
    }
    platform::Debug::LogError(
        platform::Format("[ERROR] Operator \"{0}\" not supported! Using \"=\" instead!", op));
    return "=";
}

// With negated and wildcard set, column name, value O'B and LIKE, the result is NOT name LIKE
// 'O''B%'.
std::string Query::Condition(bool negated, const std::string& columnName, const std::string& value,
                             const std::string& op, bool wildcard) {
    std::string text = negated ? "NOT " : "";
    text += columnName;
    text += ' ';
    text += CheckOp(op);
    text += " '";
    // A quote is doubled so that it stays part of the value and does not end it. Other characters
    // pass unchanged, so a % inside a LIKE pattern keeps its meaning.
    for (char c : value) {
        text += c;
        if (c == '\'')
            text += '\'';
    }
    if (wildcard)
        text += '%';
    text += '\'';
    return text;
}

Query& Query::And(const std::string& columnName, const std::string& value, const std::string& op,
                  bool wildcard) {
    return AndCondition(Condition(false, columnName, value, op, wildcard));
}

Query& Query::AndNot(const std::string& columnName, const std::string& value, const std::string& op,
                     bool wildcard) {
    return AndCondition(Condition(true, columnName, value, op, wildcard));
}

Query& Query::Or(const std::string& columnName, const std::string& value, const std::string& op,
                 bool wildcard) {
    return OrCondition(Condition(false, columnName, value, op, wildcard));
}

Query& Query::OrNot(const std::string& columnName, const std::string& value, const std::string& op,
                    bool wildcard) {
    return OrCondition(Condition(true, columnName, value, op, wildcard));
}

Query& Query::Like(const std::string& columnName, const std::string& pattern, bool wildcard) {
    return And(columnName, pattern, "LIKE", wildcard);
}

Query& Query::NotLike(const std::string& columnName, const std::string& pattern, bool wildcard) {
    return AndNot(columnName, pattern, "LIKE", wildcard);
}

Query& Query::OrLike(const std::string& columnName, const std::string& pattern, bool wildcard) {
    return Or(columnName, pattern, "LIKE", wildcard);
}

Query& Query::OrNotLike(const std::string& columnName, const std::string& pattern, bool wildcard) {
    return OrNot(columnName, pattern, "LIKE", wildcard);
}

namespace {

// Empty text counts as blank too. The cast is needed because isspace is undefined for negative
// char values.
bool QueryTextIsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// The first condition starts the text without a joining word. Later ones are appended as they
// come: a = '1', then Or b = '2', then And c = '3' reads as a, or both b and c.
Query& Query::AndCondition(const std::string& condition) {
    if (QueryTextIsBlank(m_conditions))
        m_conditions = condition;
    else
        m_conditions += " AND " + condition;
    return *this;
}

Query& Query::OrCondition(const std::string& condition) {
    if (QueryTextIsBlank(m_conditions))
        m_conditions = condition;
    else
        m_conditions += " OR " + condition;
    return *this;
}

// The clauses have a fixed order, whatever order the fields were set in.
std::string Query::ToString() const {
    std::string text = "SELECT * FROM ";
    text += CollectionTypeName(m_collectionType);
    if (!m_conditions.empty())
        text += " WHERE " + m_conditions;
    if (!m_sort.empty())
        text += " ORDER BY " + m_sort + (m_descending ? " DESC" : " ASC");
    // Skipping rows changes how the limit is written: skip 20 with limit 10 gives OFFSET 20 ROWS
    // FETCH NEXT 10 ROWS ONLY, while skip 0 gives LIMIT 10.
    if (m_skip >= 1)
        text += platform::Format(" OFFSET {0} ROWS", m_skip);
    if (m_limit >= 1)
        text += m_skip < 1 ? platform::Format(" LIMIT {0}", m_limit)
                           : platform::Format(" FETCH NEXT {0} ROWS ONLY", m_limit);
    text += ';';
    return text;
}

}  // namespace game
