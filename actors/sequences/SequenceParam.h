// The parameter record that starts a sequence: which sequence it is for and,
// in the records of each concrete sequence, what that play should do. The
// state switcher keeps the default record and replays it, so records are
// shared (std::shared_ptr) and reset with Recycle, never copied.
#pragma once

#include <string>

#include "actors/sequences/SequenceTypes.h"
#include "core/errors/IRecyclable.h"

namespace game {

class SequenceParam : public IRecyclable {
public:
    SequenceParam() = default;
    explicit SequenceParam(SequenceTypes sequenceType) : m_sequenceType(sequenceType) {}
    ~SequenceParam() override = default;

    SequenceTypes SequenceType() const { return m_sequenceType; }
    void SetSequenceType(SequenceTypes sequenceType) { m_sequenceType = sequenceType; }

    // "SequenceType: {0}"
    virtual std::string ToString() const;
    // True when the other record exists and is for the same sequence type;
    // records with fields of their own extend the comparison.
    virtual bool IsEqualTo(const SequenceParam* sequenceParam) const;
    // The base has nothing to reset; records with fields reset them.
    void Recycle(bool recycleAll) override;

protected:
    SequenceTypes m_sequenceType = SequenceTypes::None;
};

}  // namespace game
