/*
 * Gives one compile-time C string per tracked event. Being inline constexpr, the constants can be
 * included from many sources and still have one definition each. The number in a constant's name
 * is repeated in its text up to _00032; in _00031 it follows a Chinese prefix, and _00033 has
 * none.
 */
#pragma once
// The game's analytics event names, sent as "name_s" of a click event. They travel exactly as
// written here (inner double spaces and trailing spaces included): the reports key on them.
namespace DadianMessage {

// A name that starts with an underscore is reserved in the global namespace, so these must stay
// inside DadianMessage.
inline constexpr const char* _00001 = "00001 UI Home Show";
inline constexpr const char* _00002 = "00002 UI Setting Show";
inline constexpr const char* _00003 = "00003 UI Challenges Show";
inline constexpr const char* _00004 = "00004 UI Collect Show";
inline constexpr const char* _00005 = "00005 UI Level Finish Show";
inline constexpr const char* _00006 = "00006 UI Level Defeat Show";
inline constexpr const char* _00007 = "00007 UI Level SELECT Show";
// The spelling is part of the event name: changing one letter would start a new event in the
// reports.
inline constexpr const char* _00008 = "00008 Eenless Start Times";
inline constexpr const char* _00009 = "00009 Level Start Times";
inline constexpr const char* _00010 = "00010 Eenless GameOver Times";
inline constexpr const char* _00011 = "00011 Level GameOver Times";
inline constexpr const char* _00012 = "00012 First Eenless  GameOver Score";
inline constexpr const char* _00013 = "00013 First Eenless  GameOver Time";
inline constexpr const char* _00014 = "00014 Finish Level rating";
inline constexpr const char* _00015 = "00015 Finish Level Combos";
inline constexpr const char* _00016 = "00016 Finish Level Props";
inline constexpr const char* _00017 = "00017 Level SKIP Click Times";
inline constexpr const char* _00018 = "00018 Finish Achievement Times ";
inline constexpr const char* _00019 = "00019 Achievement SKIP Click Times ";
inline constexpr const char* _00020 = "00020 BtnClick BuyCar";
inline constexpr const char* _00021 = "00021 BtnClick EmptyAllData";
// Spelled differently from the word in _00008, so a search for one does not find the other.
inline constexpr const char* _00022 = "00022 BtnClick Eedless_Levels";
inline constexpr const char* _00023 = "00023 BtnClick Home Ranking";
inline constexpr const char* _00024 = "00024 Finish Teaching Times";
inline constexpr const char* _00025 = "00025 CancelGDPR";
inline constexpr const char* _00026 = "00026 AgreeGDPR";
inline constexpr const char* _00027 = "00027 Player Age";
inline constexpr const char* _00028 = "00028 Sound Setting";
inline constexpr const char* _00029 = "00029 Vibration Setting";
inline constexpr const char* _00030 = "00030 Bloom Setting";
// The prefix is not ASCII, so the bytes sent depend on the compiler reading and storing this text
// as UTF-8.
inline constexpr const char* _00031 = "个性化 00031 QIVConfig.setPersonalizedAdAgree";
inline constexpr const char* _00032 = "00032 Accept GDPR";
// Code that splits off a leading number must allow for this text.
inline constexpr const char* _00033 = "Fps per Game";
}  // namespace DadianMessage
