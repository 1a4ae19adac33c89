skid_engine_module(NAME core DEPS nlohmann_json::nlohmann_json glm::glm Threads::Threads)
