/*
 * Holds the text keys under which shared events are sent and subscribed to. The bus finds
 * listeners by comparing the whole string, case included, so the text is what counts and the
 * constant's name is only a handle for it. Being inline, each constant is one object for the whole
 * program, which lets a temporary event refer to it without a copy and gives the pointer table at
 * the end the same address in each source file. The texts do not follow one pattern: prefixes,
 * word order and case vary, so use the constant and do not build the text by hand.
 */
#pragma once

#include <string>

// The names of the events that several subsystems share, defined once so that
// senders and listeners spell them alike and a send builds no string.

// Application and system
inline const std::string kEventApplicationLaunch = "event_application_launch";
inline const std::string kEventApplicationReturn = "event_application_return";
// Close and exit are two separate keys, so a listener that must act on both needs two
// subscriptions.
inline const std::string kEventApplicationClose = "event_application_close";
inline const std::string kEventApplicationExit = "event_application_exit";
inline const std::string kEventScreenResized = "event_screen_resized";
// This pair ends in "_event" instead of starting with "event_", so a filter on the prefix passes
// over it.
inline const std::string kSystemAspectChangingEvent = "system_aspect_changing_event";
// Differs from the name before it only in "changed" for "changing". Subscribing to one does not
// bring the other.
inline const std::string kSystemAspectChangedEvent = "system_aspect_changed_event";
inline const std::string kEventFullscreenChanged = "event_fullscreen_changed";
inline const std::string kEventConfigFileUpdate = "event_config_file_update";
inline const std::string kEventRemoteNotificationTokenChanged = "event_remote_notification_token_changed";
inline const std::string kEventChangeLanguage = "event_change_language";
inline const std::string kEventSaveReplaced = "event_save_replaced";
inline const std::string kEventKidsSafeToggle = "event_kids_safe_toggle";
// A name carries no type check: a send takes whatever EventValue it is given, so sender and
// listener must agree on what the data holds.
inline const std::string kEventCommonSendStatCstring = "event_common_send_stat_cstring";

// Screens and widgets
inline const std::string kEventLayoutWillChange = "event_layout_will_change";
// The bus does not pair the "will" and "did" names. They arrive in the order in which the senders
// send them, each delivered before its send returns.
inline const std::string kEventLayoutDidChange = "event_layout_did_change";
inline const std::string kEventWidgetDidChange = "event_widget_did_change";
// The text says "changed" here, while the two names before it say "did_change".
inline const std::string kEventGroupLayoutChanged = "event_group_layout_changed";
inline const std::string kEventUpdateButtons = "event_update_buttons";
inline const std::string kEventPlayMenuLeftPageLoaded = "event_play_menu_left_page_loaded";
inline const std::string kEventScrollviewContentChanged = "event_scrollview_content_changed";
// This text has "maingamemenu_willappear" and the next has "main_menu_didappear", so one cannot be
// formed from the other by swapping "will" and "did".
inline const std::string kEventMaingamemenuWillappear = "event_maingamemenu_willappear";
inline const std::string kEventMainMenuDidappear = "event_main_menu_didappear";
inline const std::string kEventReturnToGameFromReaction = "event_return_to_game_from_reaction";
inline const std::string kEventInReactionResult = "event_in_reaction_result";
inline const std::string kEventUpdateStatusbar = "event_update_statusbar";
inline const std::string kEventStatusbarItemFlash = "event_statusbar_item_flash";
inline const std::string kEventPlayClick = "event_play_click";
// The digit stands between underscores in the text, "episode_1", although the constant joins it as
// Episode1.
inline const std::string kEventEpisode1Click = "event_episode_1_click";
inline const std::string kEventEncyclopediaOpen = "event_encyclopedia_open";
inline const std::string kEventTeaserShown = "event_teaser_shown";
inline const std::string kEventTeaserWatchTime = "event_teaser_watch_time";
inline const std::string kEventVideoPlaybackStarted = "event_video_playback_started";
inline const std::string kEventVideoPlaybackClosed = "event_video_playback_closed";
// Closed and ended are different keys; a listener that subscribes to one is not told of the other.
inline const std::string kEventVideoPlaybackEnded = "event_video_playback_ended";

// Elements, reactions and game progress
inline const std::string kEventElementSelected = "event_element_selected";
inline const std::string kEventElementReaction = "event_element_reaction";
// The shorter reaction name is a prefix of this one, but matching is on the full text, so
// listeners of "event_element_reaction" are not called for a failure.
inline const std::string kEventElementReactionFailed = "event_element_reaction_failed";
inline const std::string kEventElementOpened = "event_element_opened";
inline const std::string kEventElementDiscovered = "event_element_discovered";
// Separate from the plain discovered name: to reach the listeners of both, a sender has to send
// both events.
inline const std::string kEventElementAbsolutelyNewDiscovered = "event_element_absolutely_new_discovered";
// Consuming one send of a drag hides it from the later listeners for that send only; the next send
// starts again with the first subscriber.
inline const std::string kEventElementDrag = "event_element_drag";
inline const std::string kEventElementUp = "event_element_up";
inline const std::string kEventElementDown = "event_element_down";
inline const std::string kEventElementSlot = "event_element_slot";
// Extends the slot name before it by a suffix, yet has its own list of listeners.
inline const std::string kEventElementSlotDragged = "event_element_slot_dragged";
inline const std::string kEventGameComplete = "event_game_complete";
inline const std::string kEventGameReset = "event_game_reset";
inline const std::string kEventStepNextEpisode = "event_step_next_episode";
inline const std::string kEventQuestOpen = "event_quest_open";
inline const std::string kEventPuzzleOpen = "event_puzzle_open";
inline const std::string kEventPuzzleUndoUse = "event_puzzle_undo_use";
inline const std::string kEventTutorialComplete = "event_tutorial_complete";
// The planet's appear effect finished (integer data: 1 in its overview mode,
// else 0); the first planet tutorial hands over to the second.
inline const std::string kEventShowerFinish = "e_shower_finish";
// The text starts with "e_" and writes the number as "02" with its zero; "e_show_tut_2" would be a
// different key.
inline const std::string kEventShowTut02 = "e_show_tut_02";

// Hints and light
inline const std::string kEventOpenHintDialog = "event_open_hint_dialog";
inline const std::string kEventHintUse = "event_hint_use";
inline const std::string kEventKillHintDialog = "event_kill_hint_dialog";
// Neither pentagram_power name has the "event_" prefix that their neighbours carry.
inline const std::string kPentagramPowerChanged = "pentagram_power_changed";
// The trailing "_d" makes this a key of its own, so a listener interested in both forms subscribes
// twice.
inline const std::string kPentagramPowerChangedD = "pentagram_power_changed_d";
inline const std::string kEventMessageboxPentagramOpen = "event_messagebox_pentagram_open";

// Achievements
inline const std::string kEventAchievement = "event_achievement";
// Here "check" comes before the noun, so this is not an extension of "event_achievement" and does
// not sort beside it in the bus's map.
inline const std::string kEventCheckAchievement = "event_check_achievement";
inline const std::string kEventAchievementAnimationEnd = "event_achievement_animation_end";

// Artifacts
inline const std::string kEventArtifactListOpen = "event_artifact_list_open";
inline const std::string kEventArtifactAddHint = "event_artifact_add_hint";
inline const std::string kEventArtifactCreation = "event_artifact_creation";
// The attempt and the creation itself are separate keys. Listening for the creation alone leaves
// attempts unseen.
inline const std::string kEventArtifactCreationAttempt = "event_artifact_creation_attempt";
// Note the different stem: "artifact_attempt_change", without the "creation" found in the name
// before it.
inline const std::string kEventArtifactAttemptChange = "event_artifact_attempt_change";
inline const std::string kEventArtifactUseHint = "event_artifact_use_hint";
inline const std::string kEventArtifactNeedBuyHint = "event_artifact_need_buy_hint";
// Uses the short "e_" prefix and the abbreviation "dlg", unlike the dialog names in the hints
// group, which spell the word out.
inline const std::string kEArtShowShareDlg = "e_art_show_share_dlg";

// Shop, mana and purchases
inline const std::string kEventShopOpen = "event_shop_open";
inline const std::string kEventShopItemClick = "event_shop_item_click";
inline const std::string kEventShopItemBuy = "event_shop_item_buy";
// Adding "_statistic" gives a second key beside the buy event. Sending the buy event does not
// reach the listeners of this one.
inline const std::string kEventShopItemBuyStatistic = "event_shop_item_buy_statistic";
inline const std::string kEventShopItemSold = "event_shop_item_sold";
inline const std::string kEventShopItemAnim = "event_shop_item_anim";
inline const std::string kEventBankOpen = "event_bank_open";
inline const std::string kEventInappClick = "event_inapp_click";
inline const std::string kEventInappBuy = "event_inapp_buy";
// Buy, bought and given are three keys with similar text, and a mix-up compiles without complaint,
// so check which one is meant before reusing it.
inline const std::string kEventInappBought = "event_inapp_bought";
// Bought and error are separate names, so a listener waiting for either outcome needs both
// subscriptions.
inline const std::string kEventInappError = "event_inapp_error";
inline const std::string kEventInappGiven = "event_inapp_given";
inline const std::string kEventInappOfferClick = "event_inapp_offer_click";
// Not the same event as the "event_config_file_update" of the system group; neither one triggers
// the other through the bus.
inline const std::string kEventInappConfigChange = "event_inapp_config_change";
// This and the next two names have no "event_" prefix and put their words in differing order, so
// they are easily missed in a text search for the prefix.
inline const std::string kBlinkMana = "blink_mana";
inline const std::string kManaSubtracted = "mana_subtracted";
inline const std::string kUpdateManaWidget = "update_mana_widget";
inline const std::string kEventManaRewardReceived = "event_mana_reward_received";
// Reward and bonus differ by one word and have separate listener lists.
inline const std::string kEventManaBonusReceived = "event_mana_bonus_received";
inline const std::string kEventManaDepleted = "event_mana_depleted";

// Bonuses
inline const std::string kBonusscrolllistEmpty = "bonusscrolllist_empty";
inline const std::string kEventDailyBonusReceive = "event_daily_bonus_receive";
inline const std::string kEventFortuneSpin = "event_fortune_spin";
inline const std::string kEventFortuneAction = "event_fortune_action";
inline const std::string kEventForceCheckBonus = "event_force_check_bonus";
// Contains the words of "event_update_buttons" with "shop_bonus" put before them. Listeners of the
// general name do not receive this one.
inline const std::string kEventShopBonusUpdateButtons = "event_shop_bonus_update_buttons";

// Advertising, promotion and video
inline const std::string kPromoteGame = "promote_game";
// The two button names say "ads" where most of the names after them say "ad"; the extra letter
// makes a different key.
inline const std::string kEventAdsButtonPress = "event_ads_button_press";
inline const std::string kEventAdsButtonCallback = "event_ads_button_callback";
inline const std::string kEventAdAction = "event_ad_action";
inline const std::string kEventLastAdShow = "event_last_ad_show";
inline const std::string kEventAdManaCost = "event_ad_mana_cost";
inline const std::string kEventAdHintClicked = "event_ad_hint_clicked";
inline const std::string kEventAdHintReturn = "event_ad_hint_return";
// This pair is upper case in full. The comparison is by character, so 'E' and 'e' differ and the
// lower-case spelling would find no listeners.
inline const std::string kEventAdPresenceRequest = "EVENT_AD_PRESENCE_REQUEST";
// The response is an event of its own and not the result of sending the request: a send returns
// only whether a listener consumed it. Whoever asks must be subscribed to this name before sending
// the request to hear an answer sent during that call.
inline const std::string kEventAdPresenceResponse = "EVENT_AD_PRESENCE_RESPONSE";
inline const std::string kEventAdGlowClicked = "event_ad_glow_clicked";
// Clicked and return form a pair by naming only; the bus keeps no link between them.
inline const std::string kEventAdGlowReturn = "event_ad_glow_return";
inline const std::string kEventAdChestClicked = "event_ad_chest_clicked";
inline const std::string kEventAdChestResultOk = "event_ad_chest_result_ok";
// The outcome is in the name: ok and fail are two keys, and a listener that handles both must
// subscribe to each.
inline const std::string kEventAdChestResultFail = "event_ad_chest_result_fail";
inline const std::string kEventAdShowDebug = "event_ad_show_debug";
// The constant has "Event" in its name but the text has no "event_" prefix.
inline const std::string kEventPlayVideoAd = "play_video_ad";
inline const std::string kEventBannerClick = "event_banner_click";
inline const std::string kEventOpenUniverse = "event_open_universe";
// Differs from the name before it by the word "game", and is a separate key.
inline const std::string kEventOpenGameUniverse = "event_open_game_universe";
inline const std::string kEventUniverseBannerClick = "event_universe_banner_click";
inline const std::string kEventZembleUniverseClick = "event_zemble_universe_click";
inline const std::string kEventLootsieShow = "event_lootsie_show";
// The text has "point" in the singular; a subscription spelled "points" by hand would stay silent.
inline const std::string kEventUpdateLootsiePoint = "event_update_lootsie_point";
inline const std::string kEventChangeOptionsAds = "event_change_options_ads";
inline const std::string kEventFullMarketLinkClicked = "event_full_market_link_clicked";
inline const std::string kEventReviewClick = "event_review_click";

// Social networks, Game Center and links
inline const std::string kEventFacebookClick = "event_facebook_click";
inline const std::string kEventTwitterClick = "event_twitter_click";
// Written as one word, "googleplus", which is also the spelling the device queries pass to the
// social network hooks. The two strings are separate, so changing one leaves the other as it was.
inline const std::string kEventGoogleplusClick = "event_googleplus_click";
inline const std::string kEventSocialNetConnectionSuccess = "event_social_net_connection_success";
// The text does not say which network is meant, so listeners cannot tell from the name alone.
inline const std::string kEventSocialNetConnectionFail = "event_social_net_connection_fail";
inline const std::string kEventSocialNetIdReceivedSuccess = "event_social_net_id_received_success";
// As with the connection pair, success and failure to receive an id arrive under two names.
inline const std::string kEventSocialNetIdReceivedFail = "event_social_net_id_received_fail";
// Has its own key beside the connection success event, so sending one does not send the other.
inline const std::string kEventStatSocialNetConnected = "event_stat_social_net_connected";
inline const std::string kEventGamecenterConnect = "event_gamecenter_connect";
inline const std::string kEventGamecenterOpen = "event_gamecenter_open";
inline const std::string kEventGamecenterLeaderboardOpen = "event_gamecenter_leaderboard_open";
inline const std::string kEventGamecenterReportScore = "event_gamecenter_report_score";
// The shorter form without "gamecenter" is a different event from the one before it, and a
// listener of one does not receive the other.
inline const std::string kEventReportScore = "event_report_score";
inline const std::string kEventWikipediaClick = "event_wikipedia_click";

// Every name above, for checks over the whole set.
inline const std::string* const kAllEventNames[] = {
    &kEventApplicationLaunch,
    &kEventApplicationReturn,
    &kEventApplicationClose,
    &kEventApplicationExit,
    &kEventScreenResized,
    &kSystemAspectChangingEvent,
    &kSystemAspectChangedEvent,
    &kEventFullscreenChanged,
    &kEventConfigFileUpdate,
    &kEventRemoteNotificationTokenChanged,
    &kEventChangeLanguage,
    &kEventSaveReplaced,
    &kEventKidsSafeToggle,
    &kEventCommonSendStatCstring,
    &kEventLayoutWillChange,
    &kEventLayoutDidChange,
    &kEventWidgetDidChange,
    &kEventGroupLayoutChanged,
    &kEventUpdateButtons,
    &kEventPlayMenuLeftPageLoaded,
    &kEventScrollviewContentChanged,
    &kEventMaingamemenuWillappear,
    &kEventMainMenuDidappear,
    &kEventReturnToGameFromReaction,
    &kEventInReactionResult,
    &kEventUpdateStatusbar,
    &kEventStatusbarItemFlash,
    &kEventPlayClick,
    &kEventEpisode1Click,
    &kEventEncyclopediaOpen,
    &kEventTeaserShown,
    &kEventTeaserWatchTime,
    &kEventVideoPlaybackStarted,
    &kEventVideoPlaybackClosed,
    &kEventVideoPlaybackEnded,
    &kEventElementSelected,
    &kEventElementReaction,
    &kEventElementReactionFailed,
    &kEventElementOpened,
    &kEventElementDiscovered,
    &kEventElementAbsolutelyNewDiscovered,
    &kEventElementDrag,
    &kEventElementUp,
    &kEventElementDown,
    &kEventElementSlot,
    &kEventElementSlotDragged,
    &kEventGameComplete,
    &kEventGameReset,
    &kEventStepNextEpisode,
    &kEventQuestOpen,
    &kEventPuzzleOpen,
    &kEventPuzzleUndoUse,
    &kEventTutorialComplete,
    &kEventOpenHintDialog,
    &kEventHintUse,
    &kEventKillHintDialog,
    &kPentagramPowerChanged,
    &kPentagramPowerChangedD,
    &kEventMessageboxPentagramOpen,
    &kEventAchievement,
    &kEventCheckAchievement,
    &kEventAchievementAnimationEnd,
    &kEventArtifactListOpen,
    &kEventArtifactAddHint,
    &kEventArtifactCreation,
    &kEventArtifactCreationAttempt,
    &kEventArtifactAttemptChange,
    &kEventArtifactUseHint,
    &kEventArtifactNeedBuyHint,
    &kEArtShowShareDlg,
    &kEventShopOpen,
    &kEventShopItemClick,
    &kEventShopItemBuy,
    &kEventShopItemBuyStatistic,
    &kEventShopItemSold,
    &kEventShopItemAnim,
    &kEventBankOpen,
    &kEventInappClick,
    &kEventInappBuy,
    &kEventInappBought,
    &kEventInappError,
    &kEventInappGiven,
    &kEventInappOfferClick,
    &kEventInappConfigChange,
    &kBlinkMana,
    &kManaSubtracted,
    &kUpdateManaWidget,
    &kEventManaRewardReceived,
    &kEventManaBonusReceived,
    &kEventManaDepleted,
    &kBonusscrolllistEmpty,
    &kEventDailyBonusReceive,
    &kEventFortuneSpin,
    &kEventFortuneAction,
    &kEventForceCheckBonus,
    &kEventShopBonusUpdateButtons,
    &kPromoteGame,
    &kEventAdsButtonPress,
    &kEventAdsButtonCallback,
    &kEventAdAction,
    &kEventLastAdShow,
    &kEventAdManaCost,
    &kEventAdHintClicked,
    &kEventAdHintReturn,
    &kEventAdPresenceRequest,
    &kEventAdPresenceResponse,
    &kEventAdGlowClicked,
    &kEventAdGlowReturn,
    &kEventAdChestClicked,
    &kEventAdChestResultOk,
    &kEventAdChestResultFail,
    &kEventAdShowDebug,
    &kEventPlayVideoAd,
    &kEventBannerClick,
    &kEventOpenUniverse,
    &kEventOpenGameUniverse,
    &kEventUniverseBannerClick,
    &kEventZembleUniverseClick,
    &kEventLootsieShow,
    &kEventUpdateLootsiePoint,
    &kEventChangeOptionsAds,
    &kEventFullMarketLinkClicked,
    &kEventReviewClick,
    &kEventFacebookClick,
    &kEventTwitterClick,
    &kEventGoogleplusClick,
    &kEventSocialNetConnectionSuccess,
    &kEventSocialNetConnectionFail,
    &kEventSocialNetIdReceivedSuccess,
    &kEventSocialNetIdReceivedFail,
    &kEventStatSocialNetConnected,
    &kEventGamecenterConnect,
    &kEventGamecenterOpen,
    &kEventGamecenterLeaderboardOpen,
    &kEventGamecenterReportScore,
    &kEventReportScore,
    &kEventWikipediaClick,
};
