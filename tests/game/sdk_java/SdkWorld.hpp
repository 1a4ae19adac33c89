#pragma once
// A game world for the SDK tests: an empty scene, a temporary data folder, the stand-in SDK on
// the class path (the JVM starts on the first QIVADHelper::Instance()).
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Core.hpp"
#include "engine/java/Java.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/platform/Settings.hpp"

class SdkWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("skid_sdkjava_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Settings::Override("sdkClassPath", STANDIN_SDK);
    engine::Engine::Get().Init();
    if (engine::java::VmRunning()) Calls().CallStatic("clear");
  }
  void TearDown() override {
    engine::Engine::Get().Shutdown();
    std::filesystem::remove_all(dir);
  }
  static engine::java::Class Calls() { return engine::java::Class::Find("standin.Calls"); }
  static std::string JavaCalls() { return Calls().CallStatic<std::string>("all"); }
  static void Frames(int n = 1) { engine::Engine::Get().Step(1.0f / 60.0f, n); }
  std::filesystem::path dir;
};
