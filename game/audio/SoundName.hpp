/*
 * Ties fixed member names to strings that AudioManager uses both as asset names and as keys of its
 * Sound map. Members with equal strings therefore share one source, and editing a string changes
 * the clip and the key together. Some strings are also searched or compared by AudioManager, so
 * their text decides behaviour too.
 */
#pragma once
// Clip names of every sound the game plays; each value is the clip's asset name below "Sounds/".
#include <string>

struct SoundName {
  // static inline gives one shared definition however many files include this header. The strings
  // are built at start-up, so initialisers of globals elsewhere can't count on them being ready.
  static inline const std::string normal_Btn = "1_按键音_Button_4";
  static inline const std::string clam_Btn = "2_获得大量钻石Game Sweep";
  static inline const std::string changeGameType_Btn = "3_Computer Calculation Notificaiton 5改装和切换 (4)";
  static inline const std::string collectPanel_Btn = "4_机器改装Wav_MovementMechanism7 (20)";
  static inline const std::string startGame_Btn = "5_车灯开启瞬间Select Robot 3 (5)";
  static inline const std::string car_Light = "6_车灯开启瞬间Select Robot 3 (2)";
  static inline const std::string car_PowerUp_CollectPanel = "6_2发动启动Sick Deep Bass Power Up (2)";
  static inline const std::string PreOrNext_Btn = "7_通用按键音Choose Plan Button";
  static inline const std::string checkPoint_Start = "8_机器改装Wav_MovementMechanism7 (19)";
  static inline const std::string countDown_ContinuePanel = "9_倒计时Hollow Bell Notification";
  static inline const std::string settlementPanel_Win = "10_结算成功-Stinger 14";
  static inline const std::string settlementPanel_Fail = "12_结算失败Stinger 15";
  static inline const std::string show_Star = "14_拾取桃心3Game Notification 82";
  // Same string as countDown_ContinuePanel, so both play through one source and StopSound on
  // either stops it.
  static inline const std::string countDown_321 = "9_倒计时Hollow Bell Notification";
  static inline const std::string countDown_Go = "15_2倒计时后车出发Trailer Air Rise";
  static inline const std::string car_PowerUp_CountDown321 = "16_机器改装Wav_MovementMechanism7 (15)";
  static inline const std::string combo_1to3 = "17_combo瞬间1Robotic Servo Notifcation";
  static inline const std::string combo_3toEndless = "18_COMBO-Noir Blvd - OUTRO";
  static inline const std::string heart_PickUp = "19_拾取桃心Airy Bell Notification";
  static inline const std::string levelUp_Endless = "20_无尽模式过关的音效Plasma Whoosh 2";
  static inline const std::string levelUp_Level = "21_skip-Level Unlock or key";
  static inline const std::string newBestScore = "22_分步通关界面Game Win Orchestra 2 (3)";
  // AudioManager looks for the text "piaoyi" in the value: while one of these plays, another is
  // not started.
  static inline const std::string piaoyi_1 = "23_piaoyi (1)";
  static inline const std::string piaoyi_2 = "23_piaoyi (2)";
  static inline const std::string piaoyi_3 = "23_piaoyi (3)";
  static inline const std::string piaoyi_4 = "23_piaoyi (4)";
  static inline const std::string piaoyi_5 = "23_piaoyi (5)";
  static inline const std::string piaoyi_6 = "23_piaoyi (6)";
  static inline const std::string piaoyi_7 = "23_piaoyi (7)";
  static inline const std::string piaoyi_8 = "23_piaoyi (8)";
  static inline const std::string piaoyi_9 = "23_piaoyi (9)";
  static inline const std::string car_fail = "60-爆炸Wav_PhotonicWeapon";
  // Same string as levelUp_Level, with the same sharing.
  static inline const std::string unlock_btn = "21_skip-Level Unlock or key";
  // PickBackground compares names with this and BGM_Game and returns a source set up in the scene,
  // so there the text is only a key.
  static inline const std::string BGM_UI = "28_背景音loopDistant Creepy Wind (4)";
  static inline const std::string BGM_Game = "Space Drop - Full Loop";
  static inline const std::string LoopEnd = "Loop end";
  static inline const std::string LoopStart = "Loop Start";
};
