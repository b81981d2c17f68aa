/*
 * Fills a roster of eight sides in a fixed order and finds a side by part of its name. The order
 * matters: the quick match falls back on the first side, the tournament draws from positions 0 to
 * 5, and a search stops at its first hit. Both modes keep plain pointers into `teams`, so the
 * vector must not grow or be replaced while a match refers to it.
 */
#include "modes/team_db.h"

TeamDb::TeamDb() {
    teams.reserve(8);
    // The player list is a fixed array: a twelfth name would not compile, but a missing one would
    // silently leave the last slot empty.
    teams.emplace_back("Bayside Comets",
                       Team::Players{"Arlo Penwick", "Deven Marsh", "Tobias Quill", "Rafe Ormsby", "Kiran Adler",
                                     "Milo Fenwright", "Jasper Colt", "Ellis Varga", "Noel Brantley", "Oren Castell",
                                     "Silas Wren"});
    teams.emplace_back("Granite Wolves",
                       Team::Players{"Bram Holloway", "Caspian Reed", "Dorian Flint", "Emrys Talbot", "Felix Stroud",
                                     "Gideon Marlow", "Hollis Crane", "Ivo Redfern", "Jonah Kestrel", "Lachlan Moor",
                                     "Magnus Thorne"});
    teams.emplace_back("Meadow Hawks",
                       Team::Players{"Nico Ashdown", "Otis Bellamy", "Perrin Yates", "Quentin Sowerby", "Rowan Ellery",
                                     "Soren Blake", "Teodor Hale", "Ulric Danby", "Vaughn Pryce", "Wystan Cole",
                                     "Xavi Lorne"});
    // "Marco Del Vento" plays for the Falcons and, under the same name, for the Panthers.
    teams.emplace_back("Harbour Falcons",
                       Team::Players{"Yannick Shore", "Zane Coburn", "Marco Del Vento", "Anders Holm", "Bastian Roe",
                                     "Cyrus Penhallow", "Dario Quint", "Evander Lyle", "Florian Gast", "Gareth Ames",
                                     "Hugo Trevane"});
    // "Tariq Oduya" likewise appears for the Sharks and the Stallions.
    teams.emplace_back("Coral Sharks",
                       Team::Players{"Idris Calloway", "Tariq Oduya", "Jules Marchetti", "Kellan Brisk", "Leander Voss",
                                     "Matthias Orr", "Nevin Stall", "Osric Haye", "Piran Dunmore", "Quill Ashby",
                                     "Rory Sandell"});
    // Position 5, the last a tournament can draw; the two sides after it are never seeded there.
    teams.emplace_back("Dune Panthers",
                       Team::Players{"Saul Benedek", "Tomas Vire", "Umar Haddad", "Valen Crosse", "Wes Tamberlin",
                                     "Yusuf Karim", "Zeno Pallas", "Amos Whitlock", "Marco Del Vento", "Beckett Lowry",
                                     "Cormac Daly"});
    teams.emplace_back("Garden Stallions",
                       Team::Players{"Dashiell Pike", "Emil Sorensen", "Finnian Rhys", "Gus Alderton", "Harlan Mott",
                                     "Isak Lindqvist", "Jory Pennant", "Kit Farrow", "Linus Oakes", "Mateo Ruiz Serrano",
                                     "Tariq Oduya"});
    teams.emplace_back("Amber Tigers",
                       Team::Players{"Nash Ridley", "Orrin Vale", "Pascal Dufresne", "Reuben Achterberg", "Stellan Kray",
                                     "Thane Mercer", "Uriah Banks", "Vico Santangelo", "Wilder Hume", "Xander Pell",
                                     "Yorick Dunne"});
}

// Empty text matches at once and yields the first side, which is why the quick match tests for an
// empty name before calling.
const Team* TeamDb::FindContaining(const std::string& text) const {
    // Iterates by reference because the address returned must be the stored side's. "Ha" finds
    // "Meadow Hawks" before "Harbour Falcons".
    for (const Team& team : teams)
        if (team.teamName.find(text) != std::string::npos) return &team;
    return nullptr;
}
