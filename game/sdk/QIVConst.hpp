/*
 * Holds only compile-time constants, which the advert, analytics and configuration code passes to
 * Java as they stand. Class names go to class lookups and proxies, unit ids to the advert calls,
 * and event ids with their keys to QIVAnalytics. Each block of event constants starts with the id,
 * followed by the keys for that event. The same key text can appear under several events, so the
 * constant's prefix tells which event it belongs to. A changed string still compiles and shows up
 * only at run time.
 */
#pragma once
// Names the SDK knows us by: its Java classes, our advert units, and its event vocabulary (event
// ids with the parameter keys each event takes; a key's suffix gives its type: _s text, _l
// integer, _b boolean, _d double).
#include <cstdint>

namespace QIVConst {

// Java classes of the SDK.
inline constexpr const char* package_ADRewardManager = "com.pelorin.reward.RewardManager";
// The advert objects and their listeners live under a different root package from the managers and
// helpers, so the two prefixes are not interchangeable.
inline constexpr const char* package_ADReward = "org.veltor.quorn.reward.RewardAd";
inline constexpr const char* package_ADInterstitialManager = "com.pelorin.interstitial.InterstitialManager";
inline constexpr const char* package_ADInterstitial = "org.veltor.quorn.interstitial.InterstitialAd";
inline constexpr const char* package_BannerManager = "com.pelorin.banner.BannerAdManager";
// Looked up by QIVConfig::getClassDefine for the consent, personalised advert and region calls.
inline constexpr const char* package_QIVConfig = "com.pelorin.LibConfig";
// QIVAnalytics calls static methods on this class, choosing them by the names of AnalyticsType.
inline constexpr const char* package_QIVAnalyticsUtil = "com.pelorin.AnalyticsUtil";
// The $ is Java's separator for a nested class in a binary name; a dot there would name a
// different class. jRewardADCallback builds its proxy from this interface.
inline constexpr const char* package_ADRewardCallback = "org.veltor.quorn.reward.RewardAd$RewardEventListener";
// The nested listener interface that jInterstitialCallback implements through its proxy.
inline constexpr const char* package_ADIntersitialCallback =
    "org.veltor.quorn.interstitial.InterstitialAd$InterstitialEventListener";
// QIVConfig::readGameCenterList reads its cloud file through this class.
inline constexpr const char* package_QIV_JUtil = "com.pelorin.Utils";

// Advert units, each named after the screen whose offer it belongs to.
inline constexpr const char* reward_dead_unit_id = "M-GameV1-DeadResult-Reward-0001";
// The part before the number gives the advert kind, Reward or Inter, and must agree with the
// manager that is asked for the unit. The numbers run across both kinds with gaps, so the next
// free one cannot be found by counting lines.
inline constexpr const char* reward_revive_unit_id = "M-GameV1-RevivePage-Reward-0002";
inline constexpr const char* reward_collection_unit_id = "M-GameV1-PropCollection-Reward-0003";
inline constexpr const char* reward_breakThrFail_unit_id = "M-GameV1-BreakThrFail-Reward-0007";
inline constexpr const char* reward_level_success_result_unit_id = "M-GameV1-Level-SuccessResult-Reward-0011";
// From here on the units are interstitials, for requestInterstitialADAsync rather than the
// rewarded request.
inline constexpr const char* interstitial_lose_unit_id = "M-GameV1-GameFail-Inter-0004";
inline constexpr const char* interstitial_level_unit_id = "M-GameV1-BreakThrough-Inter-0005";
inline constexpr const char* interstitial_level_success_unit_id = "M-GameV1-Level-SuccessResult-Inter-0012";


// The id behind every QIVAnalytics::Click and ClickRecord call. Ids are passed to Java unchanged,
// and no two events here share one.
inline constexpr int32_t QIVEX_CLICK = 67262581;
// Send also looks for this text to fill Event::name. It compares strings, so the name key of any
// other event that is spelled "name_s" works as well.
inline constexpr const char* QIVEX_CLICK_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_CLICK_CATEGORY_STRING = "category_s";
inline constexpr const char* QIVEX_CLICK_TYPE_STRING = "type_s";
inline constexpr const char* QIVEX_CLICK_STYLE_STRING = "style_s";
inline constexpr const char* QIVEX_CLICK_ANIMATION_STRING = "animation_s";
inline constexpr const char* QIVEX_CLICK_PACKAGE_STRING = "package_s";
// A position as text; the two integer keys that follow are separate parameters with names of their
// own.
inline constexpr const char* QIVEX_CLICK_POSITION_STRING = "position_s";
// Carries the first integer of ClickRecordInt and the only one of ClickRecordString, whatever that
// number means to the caller.
inline constexpr const char* QIVEX_CLICK_POSITION_X_INT = "position_x_l";
// Filled only by the ClickRecordInt overload with two values.
inline constexpr const char* QIVEX_CLICK_POSITION_Y_INT = "position_y_l";
inline constexpr const char* QIVEX_CLICK_TEXT_STRING = "text_s";
inline constexpr const char* QIVEX_CLICK_URL_STRING = "url_s";
inline constexpr const char* QIVEX_CLICK_CONTAINER_STRING = "container_s";
inline constexpr const char* QIVEX_CLICK_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_CLICK_TO_DESTINATION_STRING = "to_destination_s";
// Result codes are text in every event that has one, so a numeric code must be converted to a
// string first.
inline constexpr const char* QIVEX_CLICK_RESULT_CODE_STRING = "result_code_s";
// Carries the string value of both ClickRecordString overloads.
inline constexpr const char* QIVEX_CLICK_FLAG_STRING = "flag_s";
inline constexpr const char* QIVEX_CLICK_ID_STRING = "id_s";
inline constexpr const char* QIVEX_CLICK_INPUT_LANGUAGE_STRING = "input_language_s";
inline constexpr const char* QIVEX_CLICK_SELECTION_POSITION_INT = "selection_position_l";
inline constexpr const char* QIVEX_CLICK_FROM_PAGE_STRING = "from_page_s";

// All keys of this event are text. None of them is "name_s", so a recorded search event has an
// empty Event::name.
inline constexpr int32_t QIVEX_SEARCH = 67262837;
inline constexpr const char* QIVEX_SEARCH_QUERY_STRING = "query_s";
inline constexpr const char* QIVEX_SEARCH_TRIGGER_STRING = "trigger_s";
inline constexpr const char* QIVEX_SEARCH_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_SEARCH_SEARCH_ENGINE_STRING = "search_engine_s";
inline constexpr const char* QIVEX_SEARCH_TAB_STRING = "tab_s";
inline constexpr const char* QIVEX_SEARCH_FROM_PAGE_STRING = "from_page_s";
inline constexpr const char* QIVEX_SEARCH_POSITION_STRING = "position_s";
inline constexpr const char* QIVEX_SEARCH_INNER_SEARCH_ENGINE_STRING = "inner_search_engine_s";
inline constexpr const char* QIVEX_SEARCH_TYPE_STRING = "type_s";

// A change is described by its two ends, the state before and the state after, both as text.
inline constexpr int32_t QIVEX_SET_STATE = 67248245;
inline constexpr const char* QIVEX_SET_STATE_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_SET_STATE_FROM_STATE_STRING = "from_state_s";
inline constexpr const char* QIVEX_SET_STATE_TO_STATE_STRING = "to_state_s";

inline constexpr int32_t QIVEX_CHECK = 67243125;
inline constexpr const char* QIVEX_CHECK_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_CHECK_FROM_SOURCE_STRING = "from_source_s";
// The only boolean key in this list. QIVAnalytics::Param holds text or an integer, so a boolean
// would need a further kind there and its own put call in Send.
inline constexpr const char* QIVEX_CHECK_CHECKED_BOOL = "checked_b";

// All text and without "name_s", so Event::name stays empty for this event too.
inline constexpr int32_t QIVEX_LIST_EDIT = 67243381;
inline constexpr const char* QIVEX_LIST_EDIT_LIST_TYPE_STRING = "list_type_s";
inline constexpr const char* QIVEX_LIST_EDIT_ACTION_STRING = "action_s";
inline constexpr const char* QIVEX_LIST_EDIT_ELEMENT_STRING = "element_s";
inline constexpr const char* QIVEX_LIST_EDIT_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_LIST_EDIT_MODE_STRING = "mode_s";

// Text keys only; the source and the destination are separate parameters.
inline constexpr int32_t QIVEX_SHARE = 67241845;
inline constexpr const char* QIVEX_SHARE_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_SHARE_TO_DESTINATION_STRING = "to_destination_s";
inline constexpr const char* QIVEX_SHARE_URL_STRING = "url_s";
inline constexpr const char* QIVEX_SHARE_FILE_TYPE_STRING = "file_type_s";
inline constexpr const char* QIVEX_SHARE_TEXT_STRING = "text_s";
inline constexpr const char* QIVEX_SHARE_SOURCE_ID_STRING = "source_id_s";
inline constexpr const char* QIVEX_SHARE_TYPE_STRING = "type_s";

// Both ends of a move can be given as text positions or as integer x and y pairs, each under its
// own key.
inline constexpr int32_t QIVEX_MOVE = 67241077;
inline constexpr const char* QIVEX_MOVE_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_MOVE_CATEGORY_STRING = "category_s";
inline constexpr const char* QIVEX_MOVE_TYPE_STRING = "type_s";
inline constexpr const char* QIVEX_MOVE_CONTAINER_STRING = "container_s";
inline constexpr const char* QIVEX_MOVE_PACKAGE_STRING = "package_s";
inline constexpr const char* QIVEX_MOVE_FROM_POSITION_STRING = "from_position_s";
inline constexpr const char* QIVEX_MOVE_TO_POSITION_STRING = "to_position_s";
// The integer keys need parameters with isInt set; passed as Pairs they would be put into the
// bundle as strings.
inline constexpr const char* QIVEX_MOVE_FROM_POSITION_X_INT = "from_position_x_l";
inline constexpr const char* QIVEX_MOVE_FROM_POSITION_Y_INT = "from_position_y_l";
inline constexpr const char* QIVEX_MOVE_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_MOVE_TO_DESTINATION_STRING = "to_destination_s";
inline constexpr const char* QIVEX_MOVE_TO_POSITION_X_INT = "to_position_x_l";
inline constexpr const char* QIVEX_MOVE_TO_POSITION_Y_INT = "to_position_y_l";
inline constexpr const char* QIVEX_MOVE_RESULT_CODE_STRING = "result_code_s";

// The id behind both QIVAnalytics::Show overloads.
inline constexpr int32_t QIVEX_SHOW = 67240565;
inline constexpr const char* QIVEX_SHOW_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_SHOW_STYLE_STRING = "style_s";
inline constexpr const char* QIVEX_SHOW_ANIMATION_STRING = "animation_s";
inline constexpr const char* QIVEX_SHOW_CONTAINER_STRING = "container_s";
inline constexpr const char* QIVEX_SHOW_FROM_SOURCE_STRING = "from_source_s";
// Show takes only Pairs, which become text, so this key and the interval need integer parameters
// built another way.
inline constexpr const char* QIVEX_SHOW_DURATION_INT = "duration_l";
inline constexpr const char* QIVEX_SHOW_INTERVAL_INT = "interval_l";
inline constexpr const char* QIVEX_SHOW_FLAG_STRING = "flag_s";
inline constexpr const char* QIVEX_SHOW_TEXT_STRING = "text_s";
inline constexpr const char* QIVEX_SHOW_TYPE_STRING = "type_s";

// The one event here that mixes text, integer and floating-point keys, so check the suffix of each
// key before choosing how to put it.
inline constexpr int32_t QIVEX_DOWNLOAD = 67240821;
inline constexpr const char* QIVEX_DOWNLOAD_ID_STRING = "id_s";
inline constexpr const char* QIVEX_DOWNLOAD_ACTION_STRING = "action_s";
inline constexpr const char* QIVEX_DOWNLOAD_LINK_ADDRESS_STRING = "link_address_s";
inline constexpr const char* QIVEX_DOWNLOAD_FILE_TYPE_STRING = "file_type_s";
// Param::number is a 32-bit signed integer, so a size above 2,147,483,647 does not fit.
inline constexpr const char* QIVEX_DOWNLOAD_FILE_SIZE_INT = "file_size_l";
// Spelled differently from "refer_url_s" in the URL request event; the two are not
// interchangeable.
inline constexpr const char* QIVEX_DOWNLOAD_REF_URL_STRING = "ref_url_s";
inline constexpr const char* QIVEX_DOWNLOAD_DOWNLOAD_LOCATION_STRING = "download_location_s";
inline constexpr const char* QIVEX_DOWNLOAD_TAKE_INT = "take_l";
inline constexpr const char* QIVEX_DOWNLOAD_RESULT_CODE_STRING = "result_code_s";
inline constexpr const char* QIVEX_DOWNLOAD_RESULT_INFO_STRING = "result_info_s";
inline constexpr const char* QIVEX_DOWNLOAD_TEXT_STRING = "text_s";
inline constexpr const char* QIVEX_DOWNLOAD_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_DOWNLOAD_NAME_STRING = "name_s";
// The only floating-point key in this list. Like the boolean one, it has no matching kind in
// QIVAnalytics::Param.
inline constexpr const char* QIVEX_DOWNLOAD_DOWNLOAD_SPEED_DOUBLE = "download_speed_d";
inline constexpr const char* QIVEX_DOWNLOAD_RETRY_NUM_INT = "retry_num_l";

inline constexpr int32_t QIVEX_HIDE = 67247733;
inline constexpr const char* QIVEX_HIDE_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_HIDE_TRIGGER_STRING = "trigger_s";
inline constexpr const char* QIVEX_HIDE_REASON_STRING = "reason_s";
inline constexpr const char* QIVEX_HIDE_FLAG_STRING = "flag_s";
// The only integer among this event's keys.
inline constexpr const char* QIVEX_HIDE_PATH_COUNT_INT = "path_count_l";

// Two text keys and no name, so only the id and params identify the recorded event.
inline constexpr int32_t QIVEX_SUGGESTION = 67247221;
inline constexpr const char* QIVEX_SUGGESTION_INPUT_STRING = "input_s";
inline constexpr const char* QIVEX_SUGGESTION_HOTWORD_STRING = "hotword_s";

// All eight keys are text, so this event can be built entirely from Pairs.
inline constexpr int32_t QIVEX_DEBUG = 67247477;
inline constexpr const char* QIVEX_DEBUG_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_DEBUG_ACTION_STRING = "action_s";
inline constexpr const char* QIVEX_DEBUG_TYPE_STRING = "type_s";
inline constexpr const char* QIVEX_DEBUG_TEXT_STRING = "text_s";
inline constexpr const char* QIVEX_DEBUG_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_DEBUG_TO_DESTINATION_STRING = "to_destination_s";
inline constexpr const char* QIVEX_DEBUG_RESULT_CODE_STRING = "result_code_s";
inline constexpr const char* QIVEX_DEBUG_FLAG_STRING = "flag_s";

// This id and the next have no keys listed, which fits a call that passes the id alone, without a
// bundle.
inline constexpr int32_t QIVEX_PROFILER_IMAGE_PREDICTION = 67245941;

inline constexpr int32_t QIVEX_PROFILER_IMAGE_PROFILE = 67245173;

// Three text keys; the result code follows the same text rule as in the other events.
inline constexpr int32_t QIVEX_URL_REQUEST = 67244149;
inline constexpr const char* QIVEX_URL_REQUEST_URL_STRING = "url_s";
inline constexpr const char* QIVEX_URL_REQUEST_REFER_URL_STRING = "refer_url_s";
inline constexpr const char* QIVEX_URL_REQUEST_RESULT_CODE_STRING = "result_code_s";

// Has every key of the move event and adds action, trigger and URL.
inline constexpr int32_t QIVEX_OPERATION = 67244405;
inline constexpr const char* QIVEX_OPERATION_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_OPERATION_CATEGORY_STRING = "category_s";
inline constexpr const char* QIVEX_OPERATION_TYPE_STRING = "type_s";
inline constexpr const char* QIVEX_OPERATION_CONTAINER_STRING = "container_s";
inline constexpr const char* QIVEX_OPERATION_ACTION_STRING = "action_s";
inline constexpr const char* QIVEX_OPERATION_PACKAGE_STRING = "package_s";
inline constexpr const char* QIVEX_OPERATION_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_OPERATION_TO_DESTINATION_STRING = "to_destination_s";
inline constexpr const char* QIVEX_OPERATION_FROM_POSITION_STRING = "from_position_s";
inline constexpr const char* QIVEX_OPERATION_TO_POSITION_STRING = "to_position_s";
// As in the move event, the four coordinates are integers while the position keys above are text.
inline constexpr const char* QIVEX_OPERATION_FROM_POSITION_X_INT = "from_position_x_l";
inline constexpr const char* QIVEX_OPERATION_FROM_POSITION_Y_INT = "from_position_y_l";
inline constexpr const char* QIVEX_OPERATION_TO_POSITION_X_INT = "to_position_x_l";
inline constexpr const char* QIVEX_OPERATION_TO_POSITION_Y_INT = "to_position_y_l";
inline constexpr const char* QIVEX_OPERATION_TRIGGER_STRING = "trigger_s";
inline constexpr const char* QIVEX_OPERATION_URL_STRING = "url_s";
inline constexpr const char* QIVEX_OPERATION_RESULT_CODE_STRING = "result_code_s";

// The index is an integer and the other keys are text, so a full event needs both kinds of
// parameter.
inline constexpr int32_t QIVEX_SELECT = 67300725;
inline constexpr const char* QIVEX_SELECT_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_SELECT_INDEX_INT = "index_l";
inline constexpr const char* QIVEX_SELECT_FROM_SOURCE_STRING = "from_source_s";
inline constexpr const char* QIVEX_SELECT_TRIGGER_STRING = "trigger_s";

// The name key here is "event_name_s", not "name_s", so Send does not copy it into Event::name.
inline constexpr int32_t QIVEX_COUNT = 67297397;
inline constexpr const char* QIVEX_COUNT_EVENT_NAME_STRING = "event_name_s";
inline constexpr const char* QIVEX_COUNT_EVENT_COUNT_INT = "event_count_l";

// Shares both key names with the upload event below; only the id tells the two apart. The value is
// text, so numbers must be converted.
inline constexpr int32_t QIVEX_VIP = 67298165;
inline constexpr const char* QIVEX_VIP_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_VIP_VALUE_STRING = "value_s";

inline constexpr int32_t QIVEX_UPLOAD = 67304821;
inline constexpr const char* QIVEX_UPLOAD_NAME_STRING = "name_s";
inline constexpr const char* QIVEX_UPLOAD_VALUE_STRING = "value_s";

}  // namespace QIVConst
