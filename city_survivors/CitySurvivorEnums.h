// The attributes, languages and professions of city survivors. Their
// numbers are stored in the save and must not change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace game {

// A scoped enum on a fixed 32-bit integer, so a language doesn't turn into a plain number, or
// back, without a cast. The numbers are written out, so inserting a line can't shift the others. A
// new language takes the next free number, 15, and also needs a row in the name table below. The
// factory draws this value last, after a survivor's points, weapon, item and name.
enum class SurvivorLanguageTypes : int32_t {
    // Zero, so a value-initialised language reads as None and not as a real one.
    None = 0,
    American = 1,
    Canadian = 2,
    Mexican = 3,
    Brazilian = 4,
    Cuban = 5,
    British = 6,
    Spanish = 7,
    French = 8,
    Italian = 9,
    German = 10,
    Chinese = 11,
    Russian = 12,
    Japanese = 13,
    Irish = 14,
};
// Pairs the text of a language with its value, because the enum alone carries no names at run
// time. The table is kept by hand: a value left out here still compiles, but code that goes
// through the table won't find it. Being inline, it is one array shared by the sources that
// include this header.
inline constexpr std::pair<std::string_view, SurvivorLanguageTypes> kSurvivorLanguageTypesNames[] =
    {
        {"None", SurvivorLanguageTypes::None},
        {"American", SurvivorLanguageTypes::American},
        {"Canadian", SurvivorLanguageTypes::Canadian},
        {"Mexican", SurvivorLanguageTypes::Mexican},
        {"Brazilian", SurvivorLanguageTypes::Brazilian},
        {"Cuban", SurvivorLanguageTypes::Cuban},
        {"British", SurvivorLanguageTypes::British},
        {"Spanish", SurvivorLanguageTypes::Spanish},
        {"French", SurvivorLanguageTypes::French},
        {"Italian", SurvivorLanguageTypes::Italian},
        {"German", SurvivorLanguageTypes::German},
        {"Chinese", SurvivorLanguageTypes::Chinese},
        {"Russian", SurvivorLanguageTypes::Russian},
        {"Japanese", SurvivorLanguageTypes::Japanese},
        {"Irish", SurvivorLanguageTypes::Irish},
};
// The argument's type picks the overload and its value is ignored, which is why the parameter has
// no name: passing None or Irish returns the same span. A template that knows just the enum type
// can reach the right table this way, and argument-dependent lookup finds the overload in this
// namespace.
constexpr std::span<const std::pair<std::string_view, SurvivorLanguageTypes>> EnumNames(
    SurvivorLanguageTypes) {
    // The span takes its length from the array, 15 rows here, so no count has to be changed when a
    // row is added. It views static storage and stays valid for the whole run.
    return kSurvivorLanguageTypesNames;
}
// Picked by the argument's type, as EnumNames is. The text is a literal of its own, so renaming
// the enum leaves it unchanged.
constexpr std::string_view EnumTypeName(SurvivorLanguageTypes) {
    return "SurvivorLanguageTypes";
}

// The numbers run without gaps from 0 to 78, so the next new profession is 79. The factory doesn't
// compute them: it takes the profession from the first of its tables that accepts the survivor's
// two leading attributes.
enum class CitySurvivorProfessionTypes : int32_t {
    // Also what the factory's profession lookup returns, with an error in the log, when a survivor
    // has no attributes or no table fits them.
    None = 0,
    Liberian = 1,
    CollegeProfessor = 2,
    Pharmacist = 3,
    Doctor = 4,
    NobelPrice = 5,
    Veteran = 6,
    ArtilleryPrivate = 7,
    StrategyConsultant = 8,
    GunsAndGearConsultant = 9,
    ArmyConsultant = 10,
    PoliceOfficer = 11,
    SonarOperator = 12,
    RadarOperator = 13,
    ArmyTechnician = 14,
    Private = 15,
    ArmyMechanic = 16,
    TankMechanic = 17,
    Sargent = 18,
    MilitaryEngineerStudent = 19,
    MilitaryEngineer = 20,
    ArmyColonel = 21,
    NuclearScientist = 22,
    Amateur = 23,
    Aficionado = 24,
    Tradesman = 25,
    Craftsman = 26,
    Artisan = 27,
    AmmoManufacturer = 28,
    GrenadesManufacturer = 29,
    PistolsManufacturer = 30,
    AutomaticRiflesManufacturer = 31,
    SniperRifleManufacturer = 32,
    VeteranJanitor = 33,
    MaintenanceOfficer = 34,
    IntendingOfficer = 35,
    ArmyGearSupplier = 36,
    LogisticsSargent = 37,
    ArmyWelder = 38,
    BallisticEngineer = 39,
    OutdoorMan = 40,
    Naturalist = 41,
    ScoutChief = 42,
    LoneWolf = 43,
    CampLeader = 44,
    ScoutParamedic = 45,
    ArmyRanger = 46,
    SpecialOps = 47,
    ArmySniper = 48,
    VeteranSniper = 49,
    MarineCadet = 50,
    Marine = 51,
    NavyFrogman = 52,
    Carpenter = 53,
    WoodCaver = 54,
    WoodCaverMaster = 55,
    WoodWorkingArtisan = 56,
    PrinterAficionado3D = 57,
    PrinterTech3D = 58,
    PrinterMaster3D = 59,
    Biologist = 60,
    Oceanographer = 61,
    FactoryWelder = 62,
    ParkRanger = 63,
    BigGameHunter = 64,
    DataScientist = 65,
    MetalworkArtist = 66,
    AmateurCamper = 67,
    AvidCamper = 68,
    VeteranCamper = 69,
    Fisherman = 70,
    Sailor = 71,
    BoatCaptain = 72,
    LocalGuide = 73,
    WoodsGuide = 74,
    NatureGuide = 75,
    GeologyStudent = 76,
    Geologist = 77,
    Archaeologist = 78,
};
// The rows follow the numeric order, which makes a missing one easy to spot against the enum. Text
// and value are independent: renaming an enumerator breaks the right side of its row at compile
// time, while the quoted text stays as it was until someone edits it.
inline constexpr std::pair<std::string_view, CitySurvivorProfessionTypes>
    kCitySurvivorProfessionTypesNames[] = {
        {"None", CitySurvivorProfessionTypes::None},
        {"Liberian", CitySurvivorProfessionTypes::Liberian},
        {"CollegeProfessor", CitySurvivorProfessionTypes::CollegeProfessor},
        {"Pharmacist", CitySurvivorProfessionTypes::Pharmacist},
        {"Doctor", CitySurvivorProfessionTypes::Doctor},
        {"NobelPrice", CitySurvivorProfessionTypes::NobelPrice},
        {"Veteran", CitySurvivorProfessionTypes::Veteran},
        {"ArtilleryPrivate", CitySurvivorProfessionTypes::ArtilleryPrivate},
        {"StrategyConsultant", CitySurvivorProfessionTypes::StrategyConsultant},
        {"GunsAndGearConsultant", CitySurvivorProfessionTypes::GunsAndGearConsultant},
        {"ArmyConsultant", CitySurvivorProfessionTypes::ArmyConsultant},
        {"PoliceOfficer", CitySurvivorProfessionTypes::PoliceOfficer},
        {"SonarOperator", CitySurvivorProfessionTypes::SonarOperator},
        {"RadarOperator", CitySurvivorProfessionTypes::RadarOperator},
        {"ArmyTechnician", CitySurvivorProfessionTypes::ArmyTechnician},
        {"Private", CitySurvivorProfessionTypes::Private},
        {"ArmyMechanic", CitySurvivorProfessionTypes::ArmyMechanic},
        {"TankMechanic", CitySurvivorProfessionTypes::TankMechanic},
        {"Sargent", CitySurvivorProfessionTypes::Sargent},
        {"MilitaryEngineerStudent", CitySurvivorProfessionTypes::MilitaryEngineerStudent},
        {"MilitaryEngineer", CitySurvivorProfessionTypes::MilitaryEngineer},
        {"ArmyColonel", CitySurvivorProfessionTypes::ArmyColonel},
        {"NuclearScientist", CitySurvivorProfessionTypes::NuclearScientist},
        {"Amateur", CitySurvivorProfessionTypes::Amateur},
        {"Aficionado", CitySurvivorProfessionTypes::Aficionado},
        {"Tradesman", CitySurvivorProfessionTypes::Tradesman},
        {"Craftsman", CitySurvivorProfessionTypes::Craftsman},
        {"Artisan", CitySurvivorProfessionTypes::Artisan},
        {"AmmoManufacturer", CitySurvivorProfessionTypes::AmmoManufacturer},
        {"GrenadesManufacturer", CitySurvivorProfessionTypes::GrenadesManufacturer},
        {"PistolsManufacturer", CitySurvivorProfessionTypes::PistolsManufacturer},
        {"AutomaticRiflesManufacturer", CitySurvivorProfessionTypes::AutomaticRiflesManufacturer},
        {"SniperRifleManufacturer", CitySurvivorProfessionTypes::SniperRifleManufacturer},
        {"VeteranJanitor", CitySurvivorProfessionTypes::VeteranJanitor},
        {"MaintenanceOfficer", CitySurvivorProfessionTypes::MaintenanceOfficer},
        {"IntendingOfficer", CitySurvivorProfessionTypes::IntendingOfficer},
        {"ArmyGearSupplier", CitySurvivorProfessionTypes::ArmyGearSupplier},
        {"LogisticsSargent", CitySurvivorProfessionTypes::LogisticsSargent},
        {"ArmyWelder", CitySurvivorProfessionTypes::ArmyWelder},
        {"BallisticEngineer", CitySurvivorProfessionTypes::BallisticEngineer},
        {"OutdoorMan", CitySurvivorProfessionTypes::OutdoorMan},
        {"Naturalist", CitySurvivorProfessionTypes::Naturalist},
        {"ScoutChief", CitySurvivorProfessionTypes::ScoutChief},
        {"LoneWolf", CitySurvivorProfessionTypes::LoneWolf},
        {"CampLeader", CitySurvivorProfessionTypes::CampLeader},
        {"ScoutParamedic", CitySurvivorProfessionTypes::ScoutParamedic},
        {"ArmyRanger", CitySurvivorProfessionTypes::ArmyRanger},
        {"SpecialOps", CitySurvivorProfessionTypes::SpecialOps},
        {"ArmySniper", CitySurvivorProfessionTypes::ArmySniper},
        {"VeteranSniper", CitySurvivorProfessionTypes::VeteranSniper},
        {"MarineCadet", CitySurvivorProfessionTypes::MarineCadet},
        {"Marine", CitySurvivorProfessionTypes::Marine},
        {"NavyFrogman", CitySurvivorProfessionTypes::NavyFrogman},
        {"Carpenter", CitySurvivorProfessionTypes::Carpenter},
        {"WoodCaver", CitySurvivorProfessionTypes::WoodCaver},
        {"WoodCaverMaster", CitySurvivorProfessionTypes::WoodCaverMaster},
        {"WoodWorkingArtisan", CitySurvivorProfessionTypes::WoodWorkingArtisan},
        {"PrinterAficionado3D", CitySurvivorProfessionTypes::PrinterAficionado3D},
        {"PrinterTech3D", CitySurvivorProfessionTypes::PrinterTech3D},
        {"PrinterMaster3D", CitySurvivorProfessionTypes::PrinterMaster3D},
        {"Biologist", CitySurvivorProfessionTypes::Biologist},
        {"Oceanographer", CitySurvivorProfessionTypes::Oceanographer},
        {"FactoryWelder", CitySurvivorProfessionTypes::FactoryWelder},
        {"ParkRanger", CitySurvivorProfessionTypes::ParkRanger},
        {"BigGameHunter", CitySurvivorProfessionTypes::BigGameHunter},
        {"DataScientist", CitySurvivorProfessionTypes::DataScientist},
        {"MetalworkArtist", CitySurvivorProfessionTypes::MetalworkArtist},
        {"AmateurCamper", CitySurvivorProfessionTypes::AmateurCamper},
        {"AvidCamper", CitySurvivorProfessionTypes::AvidCamper},
        {"VeteranCamper", CitySurvivorProfessionTypes::VeteranCamper},
        {"Fisherman", CitySurvivorProfessionTypes::Fisherman},
        {"Sailor", CitySurvivorProfessionTypes::Sailor},
        {"BoatCaptain", CitySurvivorProfessionTypes::BoatCaptain},
        {"LocalGuide", CitySurvivorProfessionTypes::LocalGuide},
        {"WoodsGuide", CitySurvivorProfessionTypes::WoodsGuide},
        {"NatureGuide", CitySurvivorProfessionTypes::NatureGuide},
        {"GeologyStudent", CitySurvivorProfessionTypes::GeologyStudent},
        {"Geologist", CitySurvivorProfessionTypes::Geologist},
        {"Archaeologist", CitySurvivorProfessionTypes::Archaeologist},
};
// Scoped enums don't convert into one another, so a profession can't end up with the table of
// languages or attributes by mistake.
constexpr std::span<const std::pair<std::string_view, CitySurvivorProfessionTypes>> EnumNames(
    CitySurvivorProfessionTypes) {
    // Covers 79 rows, None included, so the number of real professions is one less than the span's
    // size.
    return kCitySurvivorProfessionTypesNames;
}
// A view of a string literal, so it costs no allocation and may be kept for as long as the caller
// likes.
constexpr std::string_view EnumTypeName(CitySurvivorProfessionTypes) {
    return "CitySurvivorProfessionTypes";
}

// The key by which the factory ties a survivor's points to its tables. The attribute with the most
// points selects the weapon table, the two leading ones select the profession, and a reduction
// time curve is looked up by one of these values. With Military 7 and Crafting 3, for instance,
// the weapon comes from the table for Military. A new attribute therefore needs entries in that
// data as well as a number and a name here.
enum class CitySurvivorAttributeTypes : int32_t {
    None = 0,
    Survival = 1,
    Military = 2,
    Intelligence = 3,
    Crafting = 4,
};
// Five rows, with None first. The factory puts attribute names into its error messages, so clear
// texts here help whoever has to find a gap in the tables.
inline constexpr std::pair<std::string_view, CitySurvivorAttributeTypes>
    kCitySurvivorAttributeTypesNames[] = {
        {"None", CitySurvivorAttributeTypes::None},
        {"Survival", CitySurvivorAttributeTypes::Survival},
        {"Military", CitySurvivorAttributeTypes::Military},
        {"Intelligence", CitySurvivorAttributeTypes::Intelligence},
        {"Crafting", CitySurvivorAttributeTypes::Crafting},
};
// Must stay in step with the enum and the table above it: a new enum that wants names needs its
// own table and its own pair of overloads.
constexpr std::span<const std::pair<std::string_view, CitySurvivorAttributeTypes>> EnumNames(
    CitySurvivorAttributeTypes) {
    return kCitySurvivorAttributeTypesNames;
}
constexpr std::string_view EnumTypeName(CitySurvivorAttributeTypes) {
    return "CitySurvivorAttributeTypes";
}

}  // namespace game
