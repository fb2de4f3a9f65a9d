/*
 * Ties Dear ImGui to the SDL window and its OpenGL context for this object's lifetime. Each frame,
 * events go to ProcessEvent, NewFrame opens the frame, widgets are built, and Render draws them.
 */
#include "platform/window/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "platform/window/SdlWindow.h"

namespace platform {

ImGuiLayer::ImGuiLayer(SdlWindow& window, const std::string& fontFile, float fontPixels) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the developer panel's layout is not worth a file in the player's folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  std::error_code ec;
  if (std::filesystem::is_regular_file(fontFile, ec)) {
    // Inclusive first and last pairs, ended by 0. The array is static because ImGui keeps the
    // pointer until it builds the font atlas.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x2190, 0x2193, 0x2605, 0x2606, 0};
    font_ = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontPixels, nullptr, kRanges);
    fontLoaded_ = font_ != nullptr;
  } else {
    engine::Log::Warning("HUD font " + fontFile + " is missing (install fonts-dejavu-core); using ImGui's own");
  }
  // Covers both a missing file and one that ImGui could not load, so font_ is set either way.
  if (!font_) font_ = io.Fonts->AddFontDefault();
  ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
  // The backends shut down before the context goes, as their state hangs off it.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& e) { return ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::NewFrame(engine::Vector2 mousePoints) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Set after the SDL backend's own update and before ImGui::NewFrame, which works out hovering
  // from it.
  ImGui::GetIO().MousePos = ImVec2(mousePoints.x, mousePoints.y);
  ImGui::NewFrame();
}

void ImGuiLayer::Render() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

}  // namespace platform
