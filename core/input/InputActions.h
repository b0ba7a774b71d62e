// The ids of the survivor's input actions in the input mapping, and the id
// of the mapping's system player.
#pragma once

namespace game::InputActions {

inline constexpr int Move_Horizontal_Action = 0;
inline constexpr int Move_Vertical_Action = 1;
inline constexpr int Aim_Horizontal_Action = 2;
inline constexpr int Aim_Vertical_Action = 3;
inline constexpr int Fire_Action = 4;
inline constexpr int Crouch_Action = 5;
inline constexpr int Item1_Action = 6;
inline constexpr int Item2_Action = 7;
inline constexpr int Item3_Action = 8;
inline constexpr int Aiming_Mouse_Action = 9;
inline constexpr int Melee_Attack_Action = 10;
inline constexpr int Reload_Action = 11;
inline constexpr int Open_Shop_Action = 12;
inline constexpr int Open_Inventory_Action = 13;
inline constexpr int Open_Craft_Action = 14;
inline constexpr int Auto_Mode_Action = 15;
inline constexpr int Options_Action = 16;
inline constexpr int Contextual_Action = 17;
inline constexpr int Construction_Mode = 18;
// 19 is not used.
inline constexpr int City_Survivors_Management_Action = 20;
inline constexpr int Roll = 21;
inline constexpr int Ranged_Attack_Action = 22;
inline constexpr int Open_Quest_Action = 23;

inline constexpr int SYSTEM_PLAYER_ID = 9999999;

}  // namespace game::InputActions
