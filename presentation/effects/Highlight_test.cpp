/*
 * Exercises the two highlight components by reading back what the renderer shows. The
 * ZombieHighlight tests build a creature with a known tint, select or deselect it, step time in
 * fixed frames and compare the tint, covering the delay, cancelling, recycling and a missing
 * renderer. The MaterialHighlight test compares material pointers instead, since there the whole
 * material is exchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/effects/ZombieHighlight.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

const Color kAuthored{0.2f, 0.3f, 0.4f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kHighlightFrame = 0.02f;

class ZombieHighlightTest : public platform::testkit::EngineTest {
protected:
    // A creature whose body material carries the authored tint.
    ZombieHighlight* MakeCreature() {
        // The tint is written before the highlight is added, so it is in place whenever the
        // component reads it.
        GameObject* go = GameObject::Create("Zombie");
        m_body = go->AddComponent<platform::Renderer>();
        m_body->sharedMaterial().SetColor(ZombieHighlight::PROPERTY, kAuthored);
        return go->AddComponent<ZombieHighlight>();
    }
    // Reads the creature made last, because MakeCreature overwrites m_body; it must have been
    // called first.
    Color Tint() const { return m_body->material().GetColor(ZombieHighlight::PROPERTY); }
    // Frames until `seconds` have passed.
    static void Wait(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient just below 8 for 0.16 s
        // still gives 8 frames.
        Frames(static_cast<int>(seconds / kHighlightFrame + 0.5f), kHighlightFrame);
    }

    platform::Renderer* m_body = nullptr;
};

TEST_F(ZombieHighlightTest, ADelayedHighlightWaitsItsFullDelayFromTheSelection) {
    ZombieHighlight* highlight = MakeCreature();
    highlight->SetHighlightDelay(0.5f);  // just killed
    // Time passes between setting the delay and selecting, so the two possible starting points
    // differ. At the first check 0.5 s have gone by since the delay was set but only 0.3 s since
    // the selection.
    Wait(0.2f);
    highlight->Highlight(true);
    Wait(0.3f);
    EXPECT_EQ(Tint(), kAuthored) << "0.3 s after the selection it still waits";
    // The checks close in on the limit from both sides: 0.46 s after the selection is still too
    // early, 0.52 s is past it.
    Wait(0.16f);
    EXPECT_EQ(Tint(), kAuthored);
    Wait(0.06f);
    EXPECT_EQ(Tint(), kGreen) << "green 0.5 s after the selection";
    EXPECT_FALSE(highlight->HasDelay());

    // A fresh kill selected once its delay is over lights at once.
    ZombieHighlight* later = MakeCreature();
    later->SetHighlightDelay(0.5f);
    Wait(0.6f);
    later->Highlight(true);
    EXPECT_EQ(Tint(), kGreen);
}

TEST_F(ZombieHighlightTest, DeselectingDuringTheWaitCancelsIt) {
    ZombieHighlight* highlight = MakeCreature();
    highlight->Highlight(true);
    ASSERT_EQ(Tint(), kGreen) << "no delay: at once";
    highlight->Highlight(false);
    EXPECT_EQ(Tint(), kAuthored);

    highlight->SetHighlightDelay(0.5f);
    highlight->Highlight(true);
    Wait(0.2f);
    highlight->Highlight(false);
    EXPECT_FALSE(highlight->HasPendingHighlight());
    // The wait runs well past the 0.5 s delay, so a highlight that had merely been postponed would
    // show.
    Wait(1.0f);
    EXPECT_EQ(Tint(), kAuthored) << "the pending highlight never comes";
}

TEST_F(ZombieHighlightTest, RecyclingRestoresTheTintAndForgetsTheDelay) {
    ZombieHighlight* highlight = MakeCreature();
    highlight->Highlight(true);
    // The creature is already green when the second selection starts to wait, so Recycle has both
    // a tint and a pending highlight to undo.
    highlight->SetHighlightDelay(0.5f);
    highlight->Highlight(true);
    ASSERT_TRUE(highlight->HasPendingHighlight());
    highlight->Recycle(false);
    EXPECT_EQ(Tint(), kAuthored);
    EXPECT_FALSE(highlight->HasPendingHighlight());
    EXPECT_FALSE(highlight->HasDelay());
    highlight->Highlight(true);
    EXPECT_EQ(Tint(), kGreen) << "its next life starts without a delay";
}

TEST_F(ZombieHighlightTest, WithoutARendererItWarnsOnceAndIgnoresEveryCall) {
    platform::LogCapture log;
    GameObject* go = GameObject::Create("Headless Zombie");
    auto* highlight = go->AddComponent<ZombieHighlight>();
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] No renderer assigned in the ZombieHighlightin the "
                             "GameObject: Headless Zombie"));
    // Every call is made without a renderer, and the counts below show that none of them adds a
    // warning or an error to the first one.
    highlight->SetHighlightDelay(0.1f);
    highlight->Highlight(true);
    Wait(0.2f);
    highlight->Highlight(false);
    highlight->Recycle(false);
    EXPECT_EQ(log.Count(platform::LogType::Warning), 1u);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(ZombieHighlightTest, AMaterialHighlightSwapsTheWholeMaterialWhileSelected) {
    GameObject* go = GameObject::Create("Chest");
    auto* renderer = go->AddComponent<platform::Renderer>();
    // The original is held by shared pointer, so it stays alive for the last comparison while the
    // renderer uses the other material.
    const std::shared_ptr<platform::Material> original = renderer->sharedMaterialPtr();
    auto glow = std::make_shared<platform::Material>("Highlight");
    auto* highlight = go->AddComponent<MaterialHighlight>();
    highlight->SetHighlightMaterial(glow);
    highlight->Highlight(true);
    EXPECT_EQ(renderer->sharedMaterialPtr(), glow);
    // Selecting twice must not record the glow material as the one to restore; otherwise the
    // deselection below would leave it in place.
    highlight->Highlight(true);
    EXPECT_EQ(renderer->sharedMaterialPtr(), glow);
    highlight->Highlight(false);
    EXPECT_EQ(renderer->sharedMaterialPtr(), original);
}

}  // namespace
}  // namespace game
