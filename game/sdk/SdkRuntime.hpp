#pragma once
// Whether the Java side runs. A desktop build has no JVM unless the setting "sdkClassPath"
// (`--sdk DIR[:DIR...]`, `--set sdkClassPath=...`, or the environment variable SKID_SDK) names
// the SDK's classes; then the JVM starts on the first question, and with the phone's activity
// present the device services go through Java as they would on a phone.
namespace SdkRuntime {
// Starts the JVM when the SDK's classes are configured (once). Answers whether it runs.
bool Start();
// True when the JVM runs and the player's activity can be reached.
bool HasActivity();
}  // namespace SdkRuntime
