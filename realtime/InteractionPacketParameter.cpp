/*
 * Turns one interaction step into the JSON text of its packet and empties the parameter between
 * steps, because InteractiveEntity refills one parameter object for each step it sends.
 */
#include "realtime/InteractionPacketParameter.h"

#include "realtime/MatchEntityDataJson.h"

namespace game {

void InteractionPacketParameter::Recycle(bool recycleAll) {
    RTPacketParameter::Recycle(recycleAll);
    EntityId = -1;
    UserEntityId = -1;
    State = InteractionStates::None;
    EntityLocalId.clear();
    // A record left here would go out again with the next step, since AppendJson writes whatever
    // is present.
    EntityData.reset();
}

void InteractionPacketParameter::AppendJson(std::string& out) const {
    out += "{\"id\":";
    AppendJsonNumber(out, EntityId);
    out += ",\"lid\":";
    if (EntityLocalId.empty())
        out += "null";
    else
        AppendJsonString(out, EntityLocalId);
    out += ",\"uid\":";
    AppendJsonNumber(out, UserEntityId);
    out += ",\"st\":";
    // The state travels as its number, so renumbering InteractionStates changes what is sent.
    AppendJsonNumber(out, static_cast<int>(State));
    out += ",\"ed\":";
    if (EntityData.has_value())
        AppendMatchEntityDataJson(out, *EntityData);
    else
        out += "null";
    out += '}';
}

void InteractionPacketSO::WriteBytes(const InteractionPacketParameter& parameter,
                                     platform::BinaryWriter& writer, std::string& json) {
    (void)writer;
    // The JSON text is the whole payload; nothing goes into the binary writer.
    parameter.AppendJson(json);
}

bool InteractionPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                    InteractionPacketParameter& parameterInbox,
                                    std::string& error) {
    (void)bytes;
    (void)senderId;
    (void)parameterInbox;
    (void)error;
    return true;
}

}  // namespace game
