// The actor's side of the sequence state block that a living entity's record
// carries. The actor's state switcher implements it; the entity finds it on
// its own object, so the entity layer needs nothing else of the actors.
#pragma once

#include "platform/io/BinaryStream.h"

namespace game {

class IEntitySequenceState {
public:
    virtual ~IEntitySequenceState() = default;
    // The type byte of the running foreground sequence (0 for none) and,
    // unless it is 0, that sequence's state stream.
    virtual void WriteSequenceState(platform::BinaryWriter& writer) = 0;
    // Reads a received block and applies it. False, with an error log and
    // nothing changed, when the block is malformed or names a sequence the
    // actor does not have; the reader's position is then unreliable.
    virtual bool ReadSequenceState(platform::BinaryReader& reader) = 0;
};

}  // namespace game
