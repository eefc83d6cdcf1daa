#pragma once

#include <nlohmann/json.hpp>

namespace quillmere::test {

// Records as the tests and benchmarks seed them into the store, in their stored field names.

// A curriculum with no objectives, characteristics or units yet.
inline nlohmann::ordered_json bareCurriculum(const char* name, const char* grade) {
    return {{"name", name},
            {"grade", grade},
            {"type", "Sunday School Curriculum"},
            {"objectives", nlohmann::ordered_json::array()},
            {"methods", ""},
            {"characteristics", nlohmann::ordered_json::array()},
            {"memorizations", ""},
            {"units", nlohmann::ordered_json::array()},
            {"lastUpdatedBy", "u1"},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"},
            {"color", "#ff3e1b14"}};
}

// A lesson of the unit `unitId` with all five steps filled in.
inline nlohmann::ordered_json filledLesson(const char* unitId, const char* number,
                                           const char* title = "Creation", const char* editor = "u1",
                                           const char* type = "Normal Lesson") {
    return {{"title", title},
            {"type", type},
            {"number", number},
            {"unitId", unitId},
            {"servantPreparation",
             {{"verseReferences", "Gen 1"},
              {"churchFathers", "St Basil"},
              {"reflection", "Light"},
              {"prayer", "Amen"}}},
            {"lessonPreparation",
             {{"objectives", "Know"},
              {"song", "Song"},
              {"introduction", "Intro"},
              {"vocabulary", "Words"},
              {"planAndMaterials", "Plan"},
              {"lessonBody", "Body"},
              {"conclusion", "End"},
              {"verseToRemember", "John 1:1"}}},
            {"homeActivities", "Draw"},
            {"lastUpdatedBy", editor},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

} // namespace quillmere::test
