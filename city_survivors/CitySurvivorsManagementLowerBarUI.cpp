/*
 * Shows two counts of a city as text, along with a notice about the beds. Initialize must come
 * first, since both refresh methods read the stored city and do nothing to the widgets without it.
 * They can then be called again separately whenever the city changes.
 */
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"

#include "city/CityData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/widgets/OptionalParts.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorsManagementLowerBarUI);

void CitySurvivorsManagementLowerBarUI::Initialize(CityData* cityData) {
    ForEachPart(PartResolver(*this));
    // A null city leaves any city from an earlier call in place.
    if (cityData == nullptr) {
        platform::Debug::LogError("[ERROR] City Data can not be null.");
        return;
    }
    m_cityData = cityData;
    // The flag has to be set before the refreshes, which return early without it.
    m_initialized = true;
    RefreshCitySurvivorsTotal();
    RefreshBedsInfo();
}

void CitySurvivorsManagementLowerBarUI::RefreshCitySurvivorsTotal() {
    if (!m_initialized || m_cityData == nullptr)
        return;
    // Without a factory the limit reads as 0, so twelve survivors show as 12/0.
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    m_stringBuilder =
        platform::Format("{0}/{1}", m_cityData->GetTotalCitySurvivorsQuantity(),
                         factory != nullptr ? factory->GetMaxCitySurvivorsAllowedInCity() : 0);
    SetText(m_survivorsQuantityText.Get(), m_stringBuilder);
}

void CitySurvivorsManagementLowerBarUI::RefreshBedsInfo() {
    if (!m_initialized || m_cityData == nullptr) {
        platform::Debug::LogError(
            "[ERROR] CitySurvivorsManagementLowerBarUI should be initialized.");
        return;
    }
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    const int active = m_cityData->GetCitySurvivorsActiveQuantity();
    const int beds =
        m_cityData->GetTotalBedsAvailable(factory != nullptr ? factory->BedsConfig() : nullptr);
    m_stringBuilder = platform::Format("{0}/{1}", active, beds);
    SetText(m_availableBedsText.Get(), m_stringBuilder);
    // The notice appears at equality: 5 of 5 shows it, 4 of 5 hides it, and a city with no beds
    // shows it even at 0 of 0.
    SetShown(m_limitNotification.Get(), active >= beds);
}

void CitySurvivorsManagementLowerBarUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void CitySurvivorsManagementLowerBarUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
