// A read query for the support tools, composed on the device and run by the
// server ("custom_query"): a collection, conditions joined in call order, an
// optional sort, rows to skip and a row limit. The server takes only the text
// this builder writes, and only for administrators.
#pragma once

#include <string>

namespace game {

// What a query reads; written into the query by its enumerator name.
enum class CollectionType : int { users = 0, storage = 1, leaderboard_record = 2 };

const char* CollectionTypeName(CollectionType type);

// A plain value: the builder operations change it and return it, so that
// calls chain.
class Query {
public:
    Query() = default;
    // A query without conditions; sort empty for no sorting, skip and limit
    // below 1 for none.
    Query(CollectionType collectionType, std::string sort, bool descending, int skip, int limit);

    // "[NOT ]column op 'value'" joined with AND or OR; a quote inside the
    // value is doubled, and wildcard appends '%' inside the closing quote.
    Query& And(const std::string& columnName, const std::string& value, const std::string& op = "=",
               bool wildcard = false);
    Query& AndNot(const std::string& columnName, const std::string& value,
                  const std::string& op = "=", bool wildcard = false);
    Query& Or(const std::string& columnName, const std::string& value, const std::string& op = "=",
              bool wildcard = false);
    Query& OrNot(const std::string& columnName, const std::string& value,
                 const std::string& op = "=", bool wildcard = false);
    // The same with the operator LIKE.
    Query& Like(const std::string& columnName, const std::string& pattern, bool wildcard = false);
    Query& NotLike(const std::string& columnName, const std::string& pattern,
                   bool wildcard = false);
    Query& OrLike(const std::string& columnName, const std::string& pattern, bool wildcard = false);
    Query& OrNotLike(const std::string& columnName, const std::string& pattern,
                     bool wildcard = false);
    // A ready-made condition text; it replaces conditions that are only
    // white space. Conditions carry no parentheses: AND binds closer than OR.
    Query& AndCondition(const std::string& condition);
    Query& OrCondition(const std::string& condition);

    // >=, =, <, >, LIKE, <>, <= and BETWEEN pass as they are; any other
    // operator is reported and becomes "=".
    static std::string CheckOp(const std::string& op);

    // "SELECT * FROM <collection>[ WHERE ...][ ORDER BY ...][ OFFSET n ROWS]
    // [ LIMIT n| FETCH NEXT n ROWS ONLY];"
    std::string ToString() const;

    CollectionType m_collectionType = CollectionType::users;
    std::string m_conditions;
    std::string m_sort;
    bool m_descending = false;
    int m_skip = 0;
    int m_limit = 0;

private:
    static std::string Condition(bool negated, const std::string& columnName,
                                 const std::string& value, const std::string& op, bool wildcard);
};

}  // namespace game
