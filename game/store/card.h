// A card of the card database "vardeck.db": its 67 columns, read by the card debug screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/orm/orm.h"

namespace oru::game {

// The store never makes this table: it comes with the card database seed. Columns match by name.
struct Card {
    // The primary key, as declared in OrmTable. The debug screen leaves it untouched when it
    // renames a card, so the card handed to UpdateCard still carries the identity of the row it
    // was read from.
    std::int32_t ID = 0;
    // The text key that the debug screen looks up: it finds "knight_new", sets this field to
    // "knight" and passes the whole card to UpdateCard. Being optional, it keeps a missing key
    // distinct from an empty one; the screen logs a missing key as an empty string.
    std::optional<std::string> STRINGKEY;
    // The numeric columns are plain integers that start at 0, unlike the optional text columns. A
    // 0 in a Card therefore does not tell whether a value was stored or the field was never
    // filled.
    std::int32_t TARGETPOSITION = 0;
    std::int32_t FIGHTABLE = 0;
    std::int32_t SHOWED = 0;
    // Optional, so a reader must handle the empty case before using the text; the same holds for
    // TYPE.
    std::optional<std::string> RARITY;
    std::optional<std::string> TYPE;
    std::int32_t ARENA = 0;
    std::int32_t MANACOST = 0;
    std::int32_t HITPOINTS = 0;
    std::int32_t SHIELDHITPOINTS = 0;
    std::int32_t DAMAGE = 0;
    std::int32_t DAMAGECOUNT = 0;
    std::int32_t AREADAMAGE = 0;
    std::int32_t CHARGEDAMAGE = 0;
    std::int32_t DEATHDAMAGE = 0;
    std::int32_t JUMPDAMAGE = 0;
    std::int32_t DAMAGEDURATIONBONUS = 0;
    std::int32_t DASHDAMAGE = 0;
    std::int32_t SPAWNDAMAGE = 0;
    std::int32_t CROWNTOWERDAMAGEPERCENT = 0;
    std::int32_t RADIUS = 0;
    std::int32_t HITSPEED = 0;
    std::int32_t SPEED = 0;
    std::int32_t DEPLAYTIME = 0;
    // The two ends of the range are independent columns. Nothing in this struct keeps RANGEMIN at
    // or below RANGEMAX, so code that needs that order has to check it.
    std::int32_t RANGEMIN = 0;
    std::int32_t RANGEMAX = 0;
    std::int32_t TARGET = 0;
    std::int32_t COUNT = 0;
    std::int32_t SPAWNSPEED = 0;
    // The first of two fixed groups with the same three fields, FIRSTSPAWN and SECONDSPAWN. They
    // are separate columns and not a list, so a third group would need new fields and new entries
    // in OrmTable.
    std::int32_t FIRSTSPAWNCHARACTERID = 0;
    std::int32_t FIRSTSPAWNLEVELINDEX = 0;
    std::int32_t FIRSTSPAWNCOUNT = 0;
    std::int32_t SECONDSPAWNCHARACTERID = 0;
    std::int32_t SECONDSPAWNLEVELINDEX = 0;
    std::int32_t SECONDSPAWNCOUNT = 0;
    // Held next to DURATION as a column of its own; neither is computed from the other here, so
    // changing one leaves the other as it was. FREEZEDURATIONINDEX and FREEZEDURATION are paired
    // in the same way.
    std::int32_t DURATIONINDEX = 0;
    std::int32_t LIFETIME = 0;
    std::int32_t DURATION = 0;
    std::int32_t BOOSTPERCENT = 0;
    std::int32_t FREEZEDURATIONINDEX = 0;
    std::int32_t FREEZEDURATION = 0;
    std::int32_t STUNDURATION = 0;
    // Four level indexes, one column for each rarity named; the CLONE group further down repeats
    // the pattern.
    std::int32_t MIRRORCOMMONLEVELINDEX = 0;
    std::int32_t MIRRORRARELEVELINDEX = 0;
    std::int32_t MIRROREPICLEVELINDEX = 0;
    std::int32_t MIRRORLEGENDARYLEVELINDEX = 0;
    std::int32_t PRODUCTIONSPEED = 0;
    std::int32_t CLONECOMMONLEVELINDEX = 0;
    std::int32_t CLONERARELEVELINDEX = 0;
    // Spelled with a double P, unlike MIRROREPICLEVELINDEX. The column string in OrmTable has the
    // same spelling and is matched by name, so correcting it there alone would lose the column.
    std::int32_t CLONEEPPICLEVELINDEX = 0;
    std::int32_t CLONELEGENDARYLEVELINDEX = 0;
    std::int32_t RAGEEFFECT = 0;
    std::int32_t PROJECTILERANGE = 0;
    std::int32_t DASHRANGEMIN = 0;
    std::int32_t DASHRANGEMAX = 0;
    std::int32_t HEALINGAMOUNTINDEX = 0;
    std::int32_t JUMPRANGEMIN = 0;
    std::int32_t JUMPRANGEMAX = 0;
    std::int32_t WIDTH = 0;
    std::int32_t SLOWDOWNDURATION = 0;
    // An integer like its neighbours, not a bool, so compare it with a number when reading it.
    std::int32_t IS_OPEN = 0;
    std::int32_t LEVEL = 0;
    // Kept separately from NUMBER_COLLECT_MAX, and nothing here limits the one by the other.
    std::int32_t NUMBER_COLLECTED = 0;
    std::int32_t NUMBER_COLLECT_MAX = 0;
    std::int32_t COIN_UPGRADE = 0;
    // The spelling is that of the column name in OrmTable and must stay in step with the database.
    // The text is optional, as in the other text columns.
    std::optional<std::string> DISCREPTION;

    // A card has no text form of its own: every card shows as "Card".
    [[nodiscard]] std::string ToString() const { return "Card"; }

    // Pairs each of the 67 fields with its column name. A field added above is not mapped until it
    // gets an entry here. The compiler cannot catch a wrong pairing between fields of the same
    // type: HITSPEED tied to "SPEED" would build and then load the wrong number.
    static constexpr auto OrmTable() {
        return orm::Table<Card>(
            "Card", orm::Column<&Card::ID>("ID").PrimaryKey().AutoIncrement(),
            orm::Column<&Card::STRINGKEY>("STRINGKEY"), orm::Column<&Card::TARGETPOSITION>("TARGETPOSITION"),
            orm::Column<&Card::FIGHTABLE>("FIGHTABLE"), orm::Column<&Card::SHOWED>("SHOWED"),
            orm::Column<&Card::RARITY>("RARITY"), orm::Column<&Card::TYPE>("TYPE"),
            orm::Column<&Card::ARENA>("ARENA"), orm::Column<&Card::MANACOST>("MANACOST"),
            orm::Column<&Card::HITPOINTS>("HITPOINTS"),
            orm::Column<&Card::SHIELDHITPOINTS>("SHIELDHITPOINTS"), orm::Column<&Card::DAMAGE>("DAMAGE"),
            orm::Column<&Card::DAMAGECOUNT>("DAMAGECOUNT"), orm::Column<&Card::AREADAMAGE>("AREADAMAGE"),
            orm::Column<&Card::CHARGEDAMAGE>("CHARGEDAMAGE"), orm::Column<&Card::DEATHDAMAGE>("DEATHDAMAGE"),
            orm::Column<&Card::JUMPDAMAGE>("JUMPDAMAGE"),
            orm::Column<&Card::DAMAGEDURATIONBONUS>("DAMAGEDURATIONBONUS"),
            orm::Column<&Card::DASHDAMAGE>("DASHDAMAGE"), orm::Column<&Card::SPAWNDAMAGE>("SPAWNDAMAGE"),
            orm::Column<&Card::CROWNTOWERDAMAGEPERCENT>("CROWNTOWERDAMAGEPERCENT"),
            orm::Column<&Card::RADIUS>("RADIUS"), orm::Column<&Card::HITSPEED>("HITSPEED"),
            orm::Column<&Card::SPEED>("SPEED"), orm::Column<&Card::DEPLAYTIME>("DEPLAYTIME"),
            orm::Column<&Card::RANGEMIN>("RANGEMIN"), orm::Column<&Card::RANGEMAX>("RANGEMAX"),
            orm::Column<&Card::TARGET>("TARGET"), orm::Column<&Card::COUNT>("COUNT"),
            orm::Column<&Card::SPAWNSPEED>("SPAWNSPEED"),
            orm::Column<&Card::FIRSTSPAWNCHARACTERID>("FIRSTSPAWNCHARACTERID"),
            orm::Column<&Card::FIRSTSPAWNLEVELINDEX>("FIRSTSPAWNLEVELINDEX"),
            orm::Column<&Card::FIRSTSPAWNCOUNT>("FIRSTSPAWNCOUNT"),
            orm::Column<&Card::SECONDSPAWNCHARACTERID>("SECONDSPAWNCHARACTERID"),
            orm::Column<&Card::SECONDSPAWNLEVELINDEX>("SECONDSPAWNLEVELINDEX"),
            orm::Column<&Card::SECONDSPAWNCOUNT>("SECONDSPAWNCOUNT"),
            orm::Column<&Card::DURATIONINDEX>("DURATIONINDEX"), orm::Column<&Card::LIFETIME>("LIFETIME"),
            orm::Column<&Card::DURATION>("DURATION"), orm::Column<&Card::BOOSTPERCENT>("BOOSTPERCENT"),
            orm::Column<&Card::FREEZEDURATIONINDEX>("FREEZEDURATIONINDEX"),
            orm::Column<&Card::FREEZEDURATION>("FREEZEDURATION"),
            orm::Column<&Card::STUNDURATION>("STUNDURATION"),
            orm::Column<&Card::MIRRORCOMMONLEVELINDEX>("MIRRORCOMMONLEVELINDEX"),
            orm::Column<&Card::MIRRORRARELEVELINDEX>("MIRRORRARELEVELINDEX"),
            orm::Column<&Card::MIRROREPICLEVELINDEX>("MIRROREPICLEVELINDEX"),
            orm::Column<&Card::MIRRORLEGENDARYLEVELINDEX>("MIRRORLEGENDARYLEVELINDEX"),
            orm::Column<&Card::PRODUCTIONSPEED>("PRODUCTIONSPEED"),
            orm::Column<&Card::CLONECOMMONLEVELINDEX>("CLONECOMMONLEVELINDEX"),
            orm::Column<&Card::CLONERARELEVELINDEX>("CLONERARELEVELINDEX"),
            orm::Column<&Card::CLONEEPPICLEVELINDEX>("CLONEEPPICLEVELINDEX"),
            orm::Column<&Card::CLONELEGENDARYLEVELINDEX>("CLONELEGENDARYLEVELINDEX"),
            orm::Column<&Card::RAGEEFFECT>("RAGEEFFECT"),
            orm::Column<&Card::PROJECTILERANGE>("PROJECTILERANGE"),
            orm::Column<&Card::DASHRANGEMIN>("DASHRANGEMIN"),
            orm::Column<&Card::DASHRANGEMAX>("DASHRANGEMAX"),
            orm::Column<&Card::HEALINGAMOUNTINDEX>("HEALINGAMOUNTINDEX"),
            orm::Column<&Card::JUMPRANGEMIN>("JUMPRANGEMIN"),
            orm::Column<&Card::JUMPRANGEMAX>("JUMPRANGEMAX"), orm::Column<&Card::WIDTH>("WIDTH"),
            orm::Column<&Card::SLOWDOWNDURATION>("SLOWDOWNDURATION"), orm::Column<&Card::IS_OPEN>("IS_OPEN"),
            orm::Column<&Card::LEVEL>("LEVEL"), orm::Column<&Card::NUMBER_COLLECTED>("NUMBER_COLLECTED"),
            orm::Column<&Card::NUMBER_COLLECT_MAX>("NUMBER_COLLECT_MAX"),
            orm::Column<&Card::COIN_UPGRADE>("COIN_UPGRADE"), orm::Column<&Card::DISCREPTION>("DISCREPTION"));
    }
};

}  // namespace oru::game
