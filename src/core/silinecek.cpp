/*
 * Reaches the batter's animator through the manager registry, so the manager and its batter must
 * exist before a ball arrives.
 */
#include "core/silinecek.h"

#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "platform/animation.h"

using namespace engine;

void silinecek::OnTriggerEnter(SceneObject& other) {
    if (!other.CompareTag("ball") || StaticManager::isPressed) return;
    StaticManager::gameManager->batter->object().GetComponent<Animator>()->SetFloat("Speed", animSpeed);
}
