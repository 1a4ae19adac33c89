#pragma once
// SKID_UNDER_ASAN is 1 in a build with AddressSanitizer (gcc or clang), where memory and speed
// figures mean something else.
#if defined(__SANITIZE_ADDRESS__)
#define SKID_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKID_UNDER_ASAN 1
#endif
#endif
#ifndef SKID_UNDER_ASAN
#define SKID_UNDER_ASAN 0
#endif
