/*
 * Applies PATH=VALUE assignments to a decoded save and writes the result back to the same file.
 * EditSave decodes the file, parses its block into a SaveGameSummary, and passes each assignment
 * to Apply, which checks the value and then changes that shared summary in memory. The disk is
 * written once, after the last assignment has applied and the summary has serialized, so a refused
 * path or value ends the run before the write. Refusals travel as text: Apply returns a reason,
 * and EditSave prints it and returns 1.
 */
#include "app/SaveEdit.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/SaveShow.h"
#include "devtools/admin/SaveGameSummary.h"
#include "flow/GameVersion.h"
#include "items/definitions/ItemIds.h"
#include "platform/codec/Base64.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "save/FileSave.h"
#include "save/SerializableGameData.h"

namespace survivor {

namespace {

using game::SaveGameSummary;

// The whole text must be the number: for "12x" parsing stops at the x, so end falls short and the
// result is nullopt. Empty text, a leading space or plus sign, and a value out of range for T are
// refused too, as is a minus sign when T is unsigned.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The item record a "bag.N" or "equipment.N" path names; null when the save
// has none there.
game::SerializableItemData* RecordAt(const game::ItemListPtr& list, std::string_view index) {
    const std::optional<size_t> at = ParseNumber<size_t>(index);
    // Indices count from zero, so a list of three takes 0 to 2. The returned pointer is borrowed
    // from the list, and a slot within range can itself hold null, which callers treat like a
    // missing record.
    if (list == nullptr || !at || *at >= list->size())
        return nullptr;
    return (*list)[*at].get();
}

// Empty when the assignment applied; otherwise why not.
std::string Apply(SaveGameSummary& summary, std::string_view path, std::string_view value) {
    // A reference into the summary, so the setters below change the state that EditSave later
    // serializes.
    game::SerializablePlayerData& player = summary.SaveGame().SerializablePlayer();
    // Built by appending: GCC 12 warns falsely on a literal plus a string.
    const std::string missing = std::string("no field \"").append(path).append("\" in the save");
    const std::string bad =
        std::string("\"").append(value).append("\" is no value for \"").append(path).append("\"");
    if (path == "player.level") {
        const std::optional<int> level = ParseNumber<int>(value);
        if (!level || *level < 1)
            return bad;
        player.SetLevel(*level);
        return {};
    }
    if (path == "player.experience") {
        const std::optional<float> experience = ParseNumber<float>(value);
        // from_chars reads "inf" and "nan" as floats. The finite test is needed because NaN < 0 is
        // false, so the range test alone would let NaN through.
        if (!experience || !std::isfinite(*experience) || *experience < 0.0f)
            return bad;
        player.SetExperience(*experience);
        return {};
    }
    if (path == "player.name") {
        // An empty value, as in "player.name=", removes the name instead of storing an empty
        // string.
        player.SetPlayerName(value.empty() ? std::nullopt
                                           : std::optional<std::string>(std::string(value)));
        return {};
    }
    if (path.starts_with("global.")) {
        const std::string_view typeName = path.substr(7);
        for (int index = 0; index < SaveGameSummary::GLOBAL_SLOT_COUNT; ++index) {
            if (game::ToString(SaveGameSummary::GetGlobalItemType(index)) != typeName)
                continue;
            // The number is checked here because the setter below receives the raw text and its
            // outcome is not looked at. Select comes first, as the set call carries no slot of its
            // own.
            const std::optional<int> total = ParseNumber<int>(value);
            if (!total || *total < 0)
                return bad;
            summary.Select(SaveGameSummary::Location::Global, index);
            summary.OnGlobalSetButton(value);
            return {};
        }
        return missing;
    }
    for (const std::string_view listName :
         {std::string_view("bag"), std::string_view("equipment")}) {
        // The size test must precede the index: a bare "bag" has no character after the list name
        // to read. The dot test turns away longer words that merely begin with a list name.
        if (!path.starts_with(listName) || path.size() <= listName.size() ||
            path[listName.size()] != '.')
            continue;
        // For "bag.3.type", rest is "3.type" and dot is 1, giving index "3" and field "type".
        const std::string_view rest = path.substr(listName.size() + 1);
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            return missing;
        game::SerializableItemData* record =
            RecordAt(listName == "bag" ? player.Bag() : player.Equipment(), rest.substr(0, dot));
        const std::string_view field = rest.substr(dot + 1);
        if (record == nullptr)
            return missing;
        if (field == "type") {
            const std::optional<game::ItemIds> type = game::ParseItemIds(value);
            if (!type)
                return bad;
            record->SetType(*type);
            return {};
        }
        if (field == "quantity") {
            const std::optional<int> quantity = ParseNumber<int>(value);
            if (!quantity || *quantity < 0)
                return bad;
            record->SetQuantity(*quantity);
            return {};
        }
        if (field == "durability") {
            const std::optional<float> durability = ParseNumber<float>(value);
            // Written as a negated range so that NaN, which fails both comparisons, is refused.
            // Both ends, 0 and 1, are allowed.
            if (!durability || !(*durability >= 0.0f && *durability <= 1.0f))
                return bad;
            record->SetDurability(*durability);
            return {};
        }
        return missing;
    }
    return missing;
}

}  // namespace

// Returns 0 on success and 1 on any reported failure. Assignments run in order and each sees the
// effect of those before it, so the last one for a path wins. An empty list still rewrites the
// file.
int EditSave(const std::filesystem::path& file, const std::vector<std::string>& assignments,
             std::ostream& out, std::ostream& err) {
    const SaveFileDecoding decoding = DecodeSaveFile(file);
    if (!decoding.chosen || !decoding.headerFits) {
        err << "survivor save edit: " << file.string() << " does not decode into a save block";
        if (!decoding.failures.empty())
            err << ": " << decoding.failures.front();
        err << "\n";
        return 1;
    }
    SaveGameSummary summary;
    {
        const platform::LogCapture quiet;
        // Parse takes Base64 text, so the decoded bytes are encoded again here; the reverse step
        // follows SerializeData below. The log capture lasts only for this block.
        if (!summary.Parse(platform::Base64::Encode(decoding.chosen->bytes))) {
            err << "survivor save edit: " << file.string()
                << " does not read whole: `survivor save show` tells where it stops\n";
            return 1;
        }
    }
    for (const std::string& assignment : assignments) {
        // Only the first equals sign splits, so "player.name=a=b" sets the name to "a=b".
        const size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            err << "survivor save edit: \"" << assignment << "\" is no PATH=VALUE\n";
            return 1;
        }
        const std::string reason = Apply(summary, std::string_view(assignment).substr(0, equals),
                                         std::string_view(assignment).substr(equals + 1));
        if (!reason.empty()) {
            err << "survivor save edit: " << reason << "; " << file.string() << " is unchanged\n";
            return 1;
        }
    }
    // A save names the game version that wrote it; outside the game the
    // edited file keeps the version it had.
    platform::GameObject* versionObject = nullptr;
    if (game::GameVersion::Instance() == nullptr) {
        versionObject = platform::GameObject::Create("SaveEditVersion");
        versionObject->AddComponent<game::GameVersion>()->Configure(
            summary.SaveGame().DataSavedInGameVersion(), 0);
    }
    std::vector<uint8_t> block;
    // An empty block counts as failure, so the save is never overwritten with nothing. The
    // temporary version object must exist during this call and is destroyed before the result is
    // tested, which covers both outcomes.
    const bool serialized =
        platform::Base64::Decode(summary.SerializeData(), block) && !block.empty();
    if (versionObject != nullptr)
        platform::Object::DestroyImmediate(versionObject);
    if (!serialized) {
        err << "survivor save edit: " << summary.LastError() << "; " << file.string()
            << " is unchanged\n";
        return 1;
    }
    try {
        // Reuses the mode the file was decoded with, so an edit does not change how the save is
        // stored.
        game::FileSave::WriteBytesInDisk(file.string(), block, decoding.chosen->mode);
    } catch (const std::exception& error) {
        err << "survivor save edit: " << error.what() << "\n";
        return 1;
    }
    out << "survivor save edit: " << assignments.size() << " fields changed in " << file.string()
        << " (" << game::FileSaveModeName(decoding.chosen->mode) << ")\n";
    return 0;
}

}  // namespace survivor
