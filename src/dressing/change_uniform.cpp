/*
 * Collects the enabled figures, settles on one kit and puts it on those whose direct parent has
 * "White" in its name.
 */
#include "dressing/change_uniform.h"

#include "platform/random.h"

using namespace engine;

void ChangeUniform::Start() {
    allPlayers.clear();
    for (SkinnedMeshRenderer* r : render().figures())
        if (r && r->IsActiveAndEnabled()) allPlayers.push_back(r);
    // A pick of 3 or more is drawn at random too.
    const int chosen = pick >= 0 && pick < 3 ? pick : random().Range(0, 3);
    const std::string& kit = chosen == 0 ? uniform : (chosen == 1 ? uniform2 : uniform3);
    for (SkinnedMeshRenderer* r : allPlayers) {
        SceneObject* parent = r->object().parent();
        if (parent && parent->name().find("White") != std::string::npos)
            r->material().SetTexture("_MainTex", kit);
    }
}
