/*
 * Declares the one call that registers the component types under game/sdk.
 */
#pragma once
void RegisterSdkComponents();
