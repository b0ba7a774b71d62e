// `survivor save edit FILE --set PATH=VALUE ...`: changes fields of a save
// file the way the admin scene's save editor does and writes it back as a
// valid save of the same storage mode.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace survivor {

// Applies each "PATH=VALUE" in order to the file's record and writes the
// file once all of them applied. The paths:
//   player.level, player.experience, player.name
//   bag.N.type, bag.N.quantity, bag.N.durability (N counts from 0)
//   equipment.N.type, equipment.N.quantity, equipment.N.durability
//   global.TYPE (the total of HardCoin, SkillPoint, LearningPoint,
//   TravelPoint or TravelPointVehicle)
// A type is an item id name ("RangedPistolP30", "None"). Returns 0 when the
// file was written, and says so on `out`. Returns 1, with the reason on `err`
// and the file unchanged, when the file does not decode into a save block
// read whole, an assignment has no "=", names a field the save does not
// have or gives a value that field cannot take.
int EditSave(const std::filesystem::path& file, const std::vector<std::string>& assignments,
             std::ostream& out, std::ostream& err);

}  // namespace survivor
