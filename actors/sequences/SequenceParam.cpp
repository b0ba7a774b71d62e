#include "actors/sequences/SequenceParam.h"

#include "platform/core/Format.h"

namespace game {

std::string SequenceParam::ToString() const {
    return platform::Format("SequenceType: {0}", m_sequenceType);
}

bool SequenceParam::IsEqualTo(const SequenceParam* sequenceParam) const {
    return sequenceParam != nullptr && sequenceParam->m_sequenceType == m_sequenceType;
}

void SequenceParam::Recycle(bool /*recycleAll*/) {}

}  // namespace game
