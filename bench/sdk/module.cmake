# The SDK bridge: one analytics event through JNI, and the per-frame advert hand-back. Needs the
# stand-in SDK, which the tests build.
if(TARGET game AND TARGET standin_sdk_classes)
  skid_bench(NAME bench_sdk SOURCES ${CMAKE_CURRENT_LIST_DIR}/SdkBench.cpp DEPS game)
  add_dependencies(bench_sdk standin_sdk_classes)
  target_compile_definitions(bench_sdk PRIVATE STANDIN_SDK="${CMAKE_BINARY_DIR}/standin_sdk")
endif()
