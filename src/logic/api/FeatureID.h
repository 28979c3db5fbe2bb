/*
 * Declares one shared constant object for each feature and gives scripts the same set under the
 * name FeatureID. QL_ENUM_BASE gives the class a registry of its own: defining a constant enters
 * it there by name, getValue() looks it up, and readConstantBody() turns a name read from the wire
 * into that shared object. FeatureIDConstants is built from the registry's ordered list, which
 * holds pointers to these same objects. The constants must be initialised before either side uses
 * them.
 */
#pragma once

// The identifiers of the features that games use. Ids repeat: a feature's id
// numbers it within its own group.

#include "logic/api/EnumBase.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

class FeatureID : public EnumBase
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.FeatureID")
    QL_ENUM_BASE(FeatureID)

    static FeatureID *const SLOT;
    // Each pointer needs one QL_ENUM_BASE_CONSTANT definition. That macro turns the identifier
    // itself into the registered name, so renaming a constant here also changes its wire form and
    // its text.
    static FeatureID *const POKER;
    static FeatureID *const NO_BONUS;
    static FeatureID *const FREE_GAME;
    // Since ids repeat between groups, tell features apart with equals() or by pointer, not by
    // id(). Compare pointers only between declared constants: a FeatureID built from a name is a
    // separate object until asConst() or normalize() maps it back.
    static FeatureID *const PICKME;
    static FeatureID *const SPARED_WIN;
    static FeatureID *const EMPTY_WIN;
    static FeatureID *const FLYING_SYMBOL_WIN;
    static FeatureID *const SEQUENTIAL_WINS;
    static FeatureID *const EMPTY_SPREAD_SYMBOL_WIN;
    static FeatureID *const SPREAD_SYMBOL_WIN;
    static FeatureID *const COCKTAIL_WIN;
    static FeatureID *const MULTIPLIER_WIN;
    static FeatureID *const WIZARD_WIN;
    static FeatureID *const NO_WIN_ICONS;
    static FeatureID *const BIRTH_WIN;
    static FeatureID *const KILL_WIN;
    static FeatureID *const GAMBLE;
    static FeatureID *const HOT_SPARED_WIN;
    static FeatureID *const EXPANDING_JOKER;
    static FeatureID *const CHEST_WIN;
    static FeatureID *const DISAPPEARING_FILIBUSTERS;
    static FeatureID *const PYRAMID_WIN;
    static FeatureID *const MONOPOLY_WIN;
    static FeatureID *const WHEEL_WIN;
    static FeatureID *const CHAMPAGNE_WIN;
    static FeatureID *const RANDOM_WIN;
    static FeatureID *const REEL_POWER_JOKER_MULTIPLIER;
    static FeatureID *const EXTERNAL_FREE_GAMES;
    static FeatureID *const BUTTERFLY_JACKPOT_WIN;
    static FeatureID *const CHANCE_WIN;
    static FeatureID *const REEL_EXPANDING_JOKER_WIN;
    static FeatureID *const KEY_ACCUMULATOR;
    static FeatureID *const KEYS_WIN;
    static FeatureID *const BOXES_WIN;
    static FeatureID *const BARRELS_WIN;
    static FeatureID *const THIEF_WIN;
    static FeatureID *const BANDIT_WIN;
    static FeatureID *const MONEY_WIN;
    static FeatureID *const SPUTNIK_WIN;
    static FeatureID *const FIX_WIN;
    static FeatureID *const TRAIN_WIN;
    static FeatureID *const CLOCK_WIN;
    static FeatureID *const VESY_WIN;
    static FeatureID *const SHIP_WIN;
    static FeatureID *const VOR_WIN;
    static FeatureID *const EVOLUTION_MULT_FG_WIN;
    static FeatureID *const DISAPPEARING_LAUREATE_WREATHS;
    static FeatureID *const NEW_LAUREATE_WREATHS;
    static FeatureID *const SIMPLE_RANDOM_WIN;
    static FeatureID *const WILD_TREE_WIN;
    static FeatureID *const PLANE_WIN;
    static FeatureID *const WILD_MULTIPLIER;
    static FeatureID *const REPEATED_WINS;
    static FeatureID *const JOKER_ANIMATION;
    static FeatureID *const KITTY_ACCUMULATOR;
    static FeatureID *const CLOCKHANDS_WIN;
    static FeatureID *const CHARGE_ACCUMULATING_JOKERS;
    static FeatureID *const DISCHARGE_ACCUMULATING_JOKERS;
    static FeatureID *const TRADING_WIN;
    static FeatureID *const ACCOUNTS_WIN;
    static FeatureID *const CHARGE_ACCUMULATORS;
    static FeatureID *const DISCHARGE_ACCUMULATORS;
    static FeatureID *const FLOORS_WIN;
    static FeatureID *const BATTLE_COMPLETE_WIN;
};

// `FeatureID.NAME` and the look-ups by name, for scripts.
class FeatureIDConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FeatureID)
    QML_SINGLETON

public:
    // The list is taken from the registry at the moment of construction, so a constant defined
    // later would not be in it.
    FeatureIDConstants() : EnumConstants(this, FeatureID::declaredConstants(), &FeatureID::staticMetaObject) {}
};

