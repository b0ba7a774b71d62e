// Weighted draws for loot, shop rewards, spawns, survivors and sounds: each
// draw may lower the drawn element's current weight, elements may be avoided
// for a while, and the current weights refill from the base weights once
// nothing is drawable. Current weights can be saved and restored so a run of
// draws continues across games. The caller supplies every random number.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace game {

// The base of every weighted element: a base weight and how much each draw
// takes off the element's current weight. Element types set both from their
// content.
class WeightedRandomData {
public:
    virtual ~WeightedRandomData() = default;

    float Weight() const { return m_weight; }
    float ReductionPerRoll() const { return m_reductionPerRoll; }

protected:
    WeightedRandomData() = default;
    WeightedRandomData(float weight, float reductionPerRoll)
        : m_weight(weight), m_reductionPerRoll(reductionPerRoll) {}
    WeightedRandomData(const WeightedRandomData&) = default;
    WeightedRandomData& operator=(const WeightedRandomData&) = default;

    float m_weight = 1.0f;
    float m_reductionPerRoll = 0.0f;
};

namespace weighted_random_detail {
void LogResetWeights();
void LogDeserializationLost(size_t restoredCount);
void LogAvoidBeforeInitialize();
}  // namespace weighted_random_detail

// Elements are held by address and compared by identity; the caller keeps
// them alive while they are in the generator (they are definition records).
// A null element counts as weight 0 and is never drawn.
template <class T>
requires std::derived_from<T, WeightedRandomData>
class WeightedRandomGenerator {
public:
    WeightedRandomGenerator() {
        m_weightedRandomsData.reserve(INITIAL_CAPACITY);
        m_copyWeights.reserve(INITIAL_CAPACITY);
        m_copyAvoids.reserve(INITIAL_CAPACITY);
    }

    bool Initialized() const { return !m_weightedRandomsData.empty(); }

    // Replaces the elements. A null list returns false and changes nothing.
    // Restored weights survive when asked for and of the same count as the
    // new elements; a different count is logged and the restored weights
    // are dropped.
    bool Initialize(const std::vector<T*>* weightedRandomElements,
                    bool useSerializedWeights = true) {
        if (weightedRandomElements == nullptr)
            return false;
        BeginInitialize(weightedRandomElements->size(), useSerializedWeights);
        for (T* element : *weightedRandomElements)
            AddElement(element);
        return true;
    }
    // The same, for records held by value: each record by its address, in order.
    bool Initialize(std::span<T> weightedRandomElements, bool useSerializedWeights = true) {
        BeginInitialize(weightedRandomElements.size(), useSerializedWeights);
        for (T& element : weightedRandomElements)
            AddElement(&element);
        return true;
    }

    // Appends the element, not avoided. Its current weight is its base weight
    // unless a restored weight waits at its position.
    void AddElement(T* weightedRandomElement) {
        m_weightedRandomsData.push_back(weightedRandomElement);
        m_copyAvoids.push_back(false);
        if (!m_wasDeserialized || m_copyWeights.size() < m_weightedRandomsData.size())
            m_copyWeights.push_back(BaseWeight(weightedRandomElement));
    }

    // Removes the first occurrence with its weight and flag; nothing when absent.
    void RemoveElement(const T* weightedRandomElement) {
        const auto it = std::find(m_weightedRandomsData.begin(), m_weightedRandomsData.end(),
                                  weightedRandomElement);
        if (it == m_weightedRandomsData.end())
            return;
        const auto index = it - m_weightedRandomsData.begin();
        m_weightedRandomsData.erase(it);
        m_copyAvoids.erase(m_copyAvoids.begin() + index);
        m_copyWeights.erase(m_copyWeights.begin() + index);
    }

    // Restored weights are kept for the elements added next.
    void Clear() {
        m_weightedRandomsData.clear();
        m_copyAvoids.clear();
        if (!m_wasDeserialized)
            m_copyWeights.clear();
    }

    // Before Initialize the weights wait for its elements (and its count
    // check); afterwards they replace the current weights at once. Elements
    // beyond the restored list keep their current weights, and weights beyond
    // the elements wait for elements added later. An empty list does nothing.
    void DeserializeWeights(std::span<const float> weights) {
        if (weights.empty())
            return;
        std::vector<float> restored(weights.begin(), weights.end());
        for (size_t i = restored.size(); i < m_weightedRandomsData.size(); ++i)
            restored.push_back(m_copyWeights[i]);
        m_copyWeights = std::move(restored);
        m_wasDeserialized = true;
    }

    // The live current weights, in element order, for saving.
    const std::vector<float>& CopyWeights() const { return m_copyWeights; }

    // Every current weight back to its base weight; avoid flags stay.
    void ResetWeights() {
        weighted_random_detail::LogResetWeights();
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i)
            m_copyWeights[i] = BaseWeight(m_weightedRandomsData[i]);
    }

    // Refills when no element that is not avoided has a current weight above 0.
    bool ResetWeightsIfNeeded() {
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i) {
            if (!m_copyAvoids[i] && m_copyWeights[i] > 0.0f)
                return false;
        }
        ResetWeights();
        return true;
    }

    // Sets the current weight of every occurrence, clamped to [0, 1].
    void SetWeights(const T* weightedRandomData, float newWeight) {
        const float clamped = std::clamp(newWeight, 0.0f, 1.0f);
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i) {
            if (m_weightedRandomsData[i] == weightedRandomData)
                m_copyWeights[i] = clamped;
        }
    }

    // Refused, with an error, while there are no elements. Avoiding may
    // leave nothing drawable, which refills the weights at once.
    void AvoidElement(const T* weightedRandomData, bool avoid) {
        if (m_weightedRandomsData.empty()) {
            weighted_random_detail::LogAvoidBeforeInitialize();
            return;
        }
        SetAvoid(weightedRandomData, avoid);
        if (avoid)
            ResetWeightsIfNeeded();
    }

    // Sets the flag of every occurrence and nothing else.
    void SetAvoid(const T* weightedRandomData, bool avoid) {
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i) {
            if (m_weightedRandomsData[i] == weightedRandomData)
                m_copyAvoids[i] = avoid;
        }
    }

    void ResetAvoidElements() { std::fill(m_copyAvoids.begin(), m_copyAvoids.end(), false); }

    // The flag of the first occurrence; false when absent.
    bool IsAvoided(const T* weightedRandomData) const {
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i) {
            if (m_weightedRandomsData[i] == weightedRandomData)
                return m_copyAvoids[i];
        }
        return false;
    }

    // True for an empty list too.
    bool AllElementsAvoided() const {
        return std::all_of(m_copyAvoids.begin(), m_copyAvoids.end(), [](bool a) { return a; });
    }

    // Draws with randomValue01 in [0, 1]: the first drawable element whose
    // running weight reaches sum * randomValue01. Refills first when nothing
    // is drawable; false, with element null, when the sum is still 0.
    // Avoided elements and those of current weight 0 are never drawn, even
    // for a value outside [0, 1].
    bool WeightedRandomElement(float randomValue01, T*& element) {
        ResetWeightsIfNeeded();
        element = nullptr;
        float sum = 0.0f;
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i)
            sum += EffectiveWeight(i);
        if (std::abs(sum) < std::numeric_limits<float>::denorm_min())
            return false;

        const float target = sum * randomValue01;
        float running = 0.0f;
        size_t drawn = NONE;
        size_t lastDrawable = NONE;
        for (size_t i = 0; i < m_weightedRandomsData.size(); ++i) {
            const float weight = EffectiveWeight(i);
            running += weight;
            if (weight <= 0.0f)
                continue;
            lastDrawable = i;
            if (running >= target) {
                drawn = i;
                break;
            }
        }
        if (drawn == NONE)
            drawn = lastDrawable;
        if (drawn == NONE)
            return false;  // only negative restored weights are left

        element = m_weightedRandomsData[drawn];
        if (element == nullptr)
            return false;
        m_copyWeights[drawn] = std::max(0.0f, m_copyWeights[drawn] - element->ReductionPerRoll());
        return true;
    }

private:
    static constexpr size_t INITIAL_CAPACITY = 10;
    static constexpr size_t NONE = std::numeric_limits<size_t>::max();

    static float BaseWeight(const T* element) { return element ? element->Weight() : 0.0f; }

    float EffectiveWeight(size_t i) const { return m_copyAvoids[i] ? 0.0f : m_copyWeights[i]; }

    void BeginInitialize(size_t newCount, bool useSerializedWeights) {
        if (!useSerializedWeights) {
            m_wasDeserialized = false;
        } else if (m_wasDeserialized && m_copyWeights.size() != newCount) {
            weighted_random_detail::LogDeserializationLost(m_copyWeights.size());
            m_wasDeserialized = false;
        }
        Clear();
    }

    std::vector<T*> m_weightedRandomsData;
    // Never shorter than the element list; longer only while restored
    // weights wait for their elements.
    std::vector<float> m_copyWeights;
    std::vector<bool> m_copyAvoids;
    bool m_wasDeserialized = false;
};

}  // namespace game
