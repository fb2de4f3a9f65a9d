/*
 * Initializes the social network service, then asks for the menu scene, in that order.
 */
#include "content/StartupController.h"

#include "content/GameScenes.h"
#include "engine/core/SceneManager.h"
#include "engine/services/SocialNetwork.h"

namespace content {

void StartupController::Start() {
  engine::SocialNetwork::Initialize();  // later calls do nothing
  engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace content
