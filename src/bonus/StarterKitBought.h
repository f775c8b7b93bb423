#pragma once

// The least form until the starter kit lands: records that the starter kit
// was bought ("social_net_starter_kit_bought" and "inapp_made" set).
void markStarterKitBought();
