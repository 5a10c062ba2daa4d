/*
 * Maps a one-byte, old-style licensee code to a publisher name by indexing a 256-entry constant
 * table directly with the code. An empty entry marks a code with no known publisher.
 * isNamedLicensee tests for that empty entry, the analysis' header scoring counts it as a penalty
 * point, and licenseeText falls back to a hex "Unknown" text for it. Several publishers appear
 * under more than one code, so a name does not identify a single code: "Nintendo" sits at both
 * 0x01 and 0x33. The analysis treats 0x33 as a signal to read a two-character maker code and
 * replace the licensee, so that entry is mostly seen for headers whose maker code is blank.
 */
#include "rom/licensee_table.h"

#include <array>

namespace qvr {
namespace {

// Names by licensee code; an empty name is a code no publisher is known under.
constexpr std::array<std::string_view, 256> kLicenseeNames = {
    "",                                        // 00
    "Nintendo",                                // 01
    "Ajinomoto",                               // 02
    "Imagineer-Zoom",                          // 03
    "Chris Gray Enterprises Inc.",             // 04
    "Zamuse",                                  // 05
    "Falcom",                                  // 06
    "",                                        // 07
    "Capcom Co., Ltd",                         // 08
    "HOT-B Co., Ltd.",                         // 09
    "Jaleco",                                  // 0A
    "Coconuts Japan",                          // 0B
    "Coconuts",                                // 0C
    "Micronet",                                // 0D
    "Technos",                                 // 0E
    "Mebio Software",                          // 0F
    "SHOUEi System",                           // 10
    "StarFish Inc.",                           // 11
    "Gremlin Graphics",                        // 12
    "Electronic Arts",                         // 13
    "NCS / Masaya",                            // 14
    "COBRA Team",                              // 15
    "Human Creative Group / Field",            // 16
    "KOEI",                                    // 17
    "Hudson Soft",                             // 18
    "S.C.P. / BI",                             // 19
    "Yanoman",                                 // 1A
    "",                                        // 1B
    "Tecmo Products, Ltd.",                    // 1C
    "Japan Clary Business",                    // 1D
    "Open System",                             // 1E
    "Virgin Games",                            // 1F
    "KSS",                                     // 20
    "Sunsoft",                                 // 21
    "POW (Planning Office Wada)",              // 22
    "Micro World",                             // 23
    "Bitmap Brothers / PCM Complete",          // 24
    "SUN-X / Tomy Kousan",                     // 25
    "Enix",                                    // 26
    "Loriciel / Electro Brain",                // 27
    "Kemco",                                   // 28
    "Seta Co., Ltd.",                          // 29
    "Culture Brain",                           // 2A
    "",                                        // 2B
    "Pal Soft",                                // 2C
    "Visit Co., Ltd.",                         // 2D
    "INTEC Inc.",                              // 2E
    "System Sacom Corp.",                      // 2F
    "Viacom New Media",                        // 30
    "Carrozzeria Japan",                       // 31
    "Dynamic",                                 // 32
    "Nintendo",                                // 33
    "Magifact",                                // 34
    "Hect (Hector Playing Interface)",         // 35
    "",                                        // 36
    "",                                        // 37
    "",                                        // 38
    "",                                        // 39
    "Mirage Technologies Ltd.",                // 3A
    "Arcade Zone",                             // 3B
    "Empire Software",                         // 3C
    "Loriciel",                                // 3D
    "Gremlin Graphics",                        // 3E
    "",                                        // 3F
    "Seika Corp.",                             // 40
    "UBI Soft Entertainment Software",         // 41
    "",                                        // 42
    "",                                        // 43
    "",                                        // 44
    "",                                        // 45
    "System 3 Arcade Software",                // 46
    "Spectrum HoloByte",                       // 47
    "",                                        // 48
    "Irem Corp.",                              // 49
    "",                                        // 4A
    "Raya Systems / Sculptured Software",      // 4B
    "Renovation Products, Inc.",               // 4C
    "Malibu Games / Black Pearl",              // 4D
    "",                                        // 4E
    "U.S. Gold, Ltd.",                         // 4F
    "Absolute Entertainment Inc.",             // 50
    "Acclaim Entertainment, Inc.",             // 51
    "Activision, Inc.",                        // 52
    "American Sammy",                          // 53
    "GameTek, Inc.",                           // 54
    "Hi Tech Expressions/Entertainment",       // 55
    "LJN Toys, Ltd.",                          // 56
    "Matchbox International",                  // 57
    "",                                        // 58
    "",                                        // 59
    "Mindscape / Software Toolworks Inc.",     // 5A
    "Romstar, Inc.",                           // 5B
    "Black Pearl Software",                    // 5C
    "Tradewest, Inc.",                         // 5D
    "Advanced Productions Inc.",               // 5E
    "American Softworks Corp.",                // 5F
    "Titus",                                   // 60
    "Virgin Interactive Entertainment",        // 61
    "Maxis",                                   // 62
    "Origin / FCI / Pony Canyon",              // 63
    "",                                        // 64
    "",                                        // 65
    "",                                        // 66
    "Ocean Software",                          // 67
    "",                                        // 68
    "Electronic Arts",                         // 69
    "",                                        // 6A
    "Laser Beam Entertainment, Ltd.",          // 6B
    "",                                        // 6C
    "",                                        // 6D
    "Elite Systems, Ltd.",                     // 6E
    "Electro Brain Corp.",                     // 6F
    "Infogrames",                              // 70
    "Interplay Productions",                   // 71
    "LucasArts Entertainment Company",         // 72
    "Parker Brothers",                         // 73
    "Konami",                                  // 74
    "Storm",                                   // 75
    "",                                        // 76
    "",                                        // 77
    "T*HQ (Toy HeadQuarters) Inc.",            // 78
    "Accolade Inc.",                           // 79
    "Triffix Entertainment Inc.",              // 7A
    "",                                        // 7B
    "Microprose Software, Inc.",               // 7C
    "",                                        // 7D
    "",                                        // 7E
    "Kemco",                                   // 7F
    "Misawa Entertainment Co., Ltd.",          // 80
    "Teichiku",                                // 81
    "Namco, Ltd.",                             // 82
    "Lozc",                                    // 83
    "KOEI",                                    // 84
    "",                                        // 85
    "Tokuma Shoten Intermedia Inc.",           // 86
    "Tsukuda Original",                        // 87
    "Datam Polystar",                          // 88
    "",                                        // 89
    "",                                        // 8A
    "Bullet-Proof Software, Inc.",             // 8B
    "Vic Tokai, Inc.",                         // 8C
    "",                                        // 8D
    "Character Soft",                          // 8E
    "I'Max",                                   // 8F
    "Takara Amusement Co., Ltd.",              // 90
    "Chun Soft",                               // 91
    "Video System Co., Ltd.",                  // 92
    "BEC / Tsuburaya",                         // 93
    "",                                        // 94
    "Varie Corp.",                             // 95
    "Yonezawa / S'Pal Corp.",                  // 96
    "Kaneko Co., Ltd.",                        // 97
    "",                                        // 98
    "Pack-In-Video Co., Ltd.",                 // 99
    "Nichibutsu",                              // 9A
    "Tecmo, Ltd.",                             // 9B
    "Imagineer Co., Ltd.",                     // 9C
    "",                                        // 9D
    "Taito Corp.",                             // 9E
    "",                                        // 9F
    "Telenet Japan",                           // A0
    "Hori",                                    // A1
    "",                                        // A2
    "TGL (Technical Group Laboratory)",        // A3
    "Konami",                                  // A4
    "K. Amusement Leasing Co.",                // A5
    "",                                        // A6
    "Takara Amusement Co., Ltd.",              // A7
    "",                                        // A8
    "Technos Japan Corp.",                     // A9
    "JVC Musical Industries, Inc.",            // AA
    "",                                        // AB
    "TOEI Animation",                          // AC
    "Toho Co., Ltd.",                          // AD
    "",                                        // AE
    "Namco, Ltd.",                             // AF
    "Media Rings Corp.",                       // B0
    "ASCII Corp. / Activison",                 // B1
    "BanDai",                                  // B2
    "Pioneer LDC. Inc.",                       // B3
    "Enix",                                    // B4
    "Media Factory",                           // B5
    "Halken / HAL Laboratory, Inc.",           // B6
    "",                                        // B7
    "",                                        // B8
    "",                                        // B9
    "Culture Brain Inc.",                      // BA
    "Sunsoft",                                 // BB
    "Toshiba EMI",                             // BC
    "Sony Imagesoft/Music Entertainment",      // BD
    "",                                        // BE
    "Sammy",                                   // BF
    "Taito Corp.",                             // C0
    "Visco Corp.",                             // C1
    "Kemco",                                   // C2
    "Square",                                  // C3
    "Tokuma Soft",                             // C4
    "Data East Corp.",                         // C5
    "Nihon Falcom / TonkinHouse",              // C6
    "",                                        // C7
    "KOEI",                                    // C8
    "",                                        // C9
    "Konami USA",                              // CA
    "NTVIC / Vap Inc.",                        // CB
    "Use",                                     // CC
    "Meldac",                                  // CD
    "Origin / FCI / Pony Canyon",              // CE
    "Sotsu Agency / Sunrise",                  // CF
    "Disco / Taito",                           // D0
    "Sofel",                                   // D1
    "Quest Corp.",                             // D2
    "Sigma",                                   // D3
    "Ask Kodansha Co., Ltd.",                  // D4
    "",                                        // D5
    "Naxat Soft",                              // D6
    "",                                        // D7
    "Capcom Co., Ltd.",                        // D8
    "Banpresto",                               // D9
    "Tomy Co., Ltd",                           // DA
    "Acclaim Entertainment, Inc.",             // DB
    "",                                        // DC
    "NCS Corp.",                               // DD
    "Human Entertainment",                     // DE
    "Altron",                                  // DF
    "Jaleco",                                  // E0
    "Gaps Inc.",                               // E1
    "Yutaka",                                  // E2
    "",                                        // E3
    "T&ESoft Inc.",                            // E4
    "Epoch Co., Ltd.",                         // E5
    "",                                        // E6
    "Athena Co., Ltd",                         // E7
    "Asmik",                                   // E8
    "Natsume",                                 // E9
    "King Records",                            // EA
    "Atlus Software, Inc.",                    // EB
    "Sony Music Entertainment",                // EC
    "",                                        // ED
    "IGS (Information Global Service) Corp.",  // EE
    "",                                        // EF
    "ChatNoir",                                // F0
    "Motown Software",                         // F1
    "Left Field Entertainment",                // F2
    "Beam Software / Extreme Ent. Group",      // F3
    "TecMagik",                                // F4
    "",                                        // F5
    "",                                        // F6
    "",                                        // F7
    "",                                        // F8
    "Cybersoft Inc.",                          // F9
    "",                                        // FA
    "Psygnosis",                               // FB
    "",                                        // FC
    "",                                        // FD
    "Davidson & Associates, Inc.",             // FE
    "",                                        // FF
};

}  // namespace

// The table is declared with exactly 256 slots and a uint8_t can only hold 0 to 255, so every
// possible code indexes within bounds and no range check is needed. The returned view points at a
// string literal with static storage, so it stays valid after the call. For example, code 0x08
// gives "Capcom Co., Ltd", while 0x07 gives an empty view, which callers read as "no name".
// rom_description calls this only after its special-name rules have found nothing.
std::string_view licenseeName(uint8_t code) { return kLicenseeNames[code]; }

}  // namespace qvr
