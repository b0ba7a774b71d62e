/*
 * Fills a list of recipe entries from a pool that grows on demand, and tracks which entry is
 * selected. SetRecipes stores the non-null recipes, binds one pooled entry to each and hides the
 * surplus. The pool's order carries meaning: its first live entries, as many as there are recipes,
 * are the shown ones, and Templates relies on that for selection and badge refreshes.
 */
#include "screens/BaseBluePrintsModuleUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Selectable.h"

namespace game {

REGISTER_COMPONENT(BaseBluePrintsModuleUI);

void BaseBluePrintsModuleUI::SetRecipes(const std::vector<const CraftRecipeSO*>& recipes,
                                        bool taskVisualization, bool unrestrictedMode,
                                        std::string_view benchId) {
    // Resolved before the fill because MakeTemplate parents new entries to it.
    m_content.Resolve(*this, "m_content");
    if (RecipeItemUITemplate* selected = m_selected.Get())
        selected->SetHighlight(false);
    // Clears the selection without raising OnRecipeSelected, so listeners hear nothing of it.
    m_selected.Reset();
    m_recipes.clear();
    for (const CraftRecipeSO* recipe : recipes) {
        if (recipe != nullptr)
            m_recipes.push_back(recipe);
    }
    size_t used = 0;
    for (const CraftRecipeSO* recipe : m_recipes) {
        RecipeItemUITemplate* entry = nullptr;
        // Erasing a dead reference moves the next one into the same slot, so used stays put until
        // a live entry turns up. With recipes A, null, B and three live entries, the first two
        // show A and B and the third is hidden.
        while (used < m_templates.size() && entry == nullptr) {
            entry = m_templates[used].Get();
            if (entry == nullptr)
                m_templates.erase(m_templates.begin() + static_cast<std::ptrdiff_t>(used));
        }
        if (entry == nullptr) {
            entry = MakeTemplate();
            if (entry == nullptr)
                return;
            m_templates.emplace_back(entry);
        }
        ++used;
        entry->gameObject()->SetActive(true);
        entry->Initialize(recipe, this, taskVisualization, unrestrictedMode, benchId);
    }
    for (size_t i = used; i < m_templates.size(); ++i) {
        if (RecipeItemUITemplate* entry = m_templates[i].Get())
            entry->gameObject()->SetActive(false);
    }
}

void BaseBluePrintsModuleUI::RecipeSelected(RecipeItemUITemplate* recipeTemplate) {
    if (recipeTemplate == nullptr)
        return;
    RecipeItemUITemplate* previous = m_selected.Get();
    if (previous != nullptr && previous != recipeTemplate)
        previous->SetHighlight(false);
    recipeTemplate->SetHighlight(true);
    // Stored before the event is raised, so handlers that call Selected() already get the new
    // entry. Picking the selected entry again still raises the event.
    m_selected = recipeTemplate;
    OnRecipeSelected.Invoke(recipeTemplate);
}

bool BaseBluePrintsModuleUI::SelectRecipe(const CraftRecipeSO* recipe) {
    for (RecipeItemUITemplate* entry : Templates()) {
        if (entry->Recipe() == recipe) {
            // Goes through the virtual method, so a derived list's extension runs here too. If a
            // recipe is listed twice, its first entry is taken.
            RecipeSelected(entry);
            return true;
        }
    }
    return false;
}

void BaseBluePrintsModuleUI::RefreshNotifications() {
    for (RecipeItemUITemplate* entry : Templates())
        entry->RefreshNotification();
}

std::vector<RecipeItemUITemplate*> BaseBluePrintsModuleUI::Templates() const {
    std::vector<RecipeItemUITemplate*> shown;
    for (size_t i = 0; i < m_templates.size() && shown.size() < m_recipes.size(); ++i) {
        if (RecipeItemUITemplate* entry = m_templates[i].Get())
            shown.push_back(entry);
    }
    return shown;
}

void BaseBluePrintsModuleUI::Deserialize(platform::JsonReader& reader) {
    m_content.Read(reader, "m_content");
    reader.Optional("m_recipeTemplate", m_recipeTemplate);
}

RecipeItemUITemplate* BaseBluePrintsModuleUI::MakeTemplate() {
    platform::Transform* parent = m_content.Get() != nullptr ? m_content.Get() : transform();
    platform::GameObject* go = nullptr;
    if (!m_recipeTemplate.empty()) {
        go = platform::Instantiate(m_recipeTemplate, parent);
        RecipeItemUITemplate* entry =
            go != nullptr ? go->GetComponent<RecipeItemUITemplate>() : nullptr;
        // An instance without the component is destroyed, so it doesn't linger under the parent.
        if (entry == nullptr) {
            platform::Debug::LogError("[ERROR] Recipe template " + m_recipeTemplate +
                                      " has no RecipeItemUITemplate.");
            if (go != nullptr)
                platform::Object::Destroy(go);
        }
        return entry;
    }
    go = platform::GameObject::Create("Recipe");
    go->transform()->SetParent(parent, false);
    go->AddComponent<platform::Button>();
    return go->AddComponent<RecipeItemUITemplate>();
}

}  // namespace game
