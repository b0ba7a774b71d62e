#include "needs/ContextualActionUser.h"

#include "needs/ContextualActionSource.h"

namespace game {

ContextualActionSource* ContextualActionUser::ActiveContextualActionSource() const {
    return m_activeContextualActionSource.Get();
}

void ContextualActionUser::SetActiveContextualActionSource(ContextualActionSource* source) {
    m_activeContextualActionSource = source;
}

}  // namespace game
