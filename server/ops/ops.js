// The operator page: asks for the figures with the operator's token every two seconds and shows
// them; the spin rate is the change of the spin total between two answers.
"use strict";

const kRefreshMs = 2000;
// A machine's return swings with its rare big wins; below this many spins it is not judged.
const kSpinsToJudge = 10000;
let token = sessionStorage.getItem("lanterna-ops-token") || "";
let previous = null;
let timer = null;

const $ = (id) => document.getElementById(id);
const percent = (value) => (100 * value).toFixed(2) + " %";
const coins = (value) => Number(value).toLocaleString("en-US");

function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text;
  if (className) td.className = className;
}

function fillTable(id, rows, fill) {
  const body = $(id).tBodies[0];
  body.replaceChildren();
  for (const item of rows) fill(body.insertRow(), item);
}

function signOut(message) {
  token = "";
  sessionStorage.removeItem("lanterna-ops-token");
  clearTimeout(timer);
  previous = null;
  $("figures").hidden = true;
  $("login").hidden = false;
  $("login-message").textContent = message;
  $("state").textContent = "signed out";
  $("state").className = "badge";
}

function show(figures) {
  if (previous && figures.server_time_ms > previous.server_time_ms) {
    const seconds = (figures.server_time_ms - previous.server_time_ms) / 1000;
    $("spin-rate").textContent = ((figures.spins_total - previous.spins_total) / seconds).toFixed(1);
  }
  previous = figures;
  $("players").textContent = coins(figures.players_seen_last_minute);
  $("spins").textContent = coins(figures.spins_total);
  const storage = figures.storage;
  $("storage").textContent = storage.ready ? "ready" : storage.reason;
  $("state").textContent = figures.draining ? "draining" : storage.ready ? "ready" : "not ready";
  $("state").className = "badge " + (storage.ready ? "ready" : "down");
  $("storage-detail").textContent =
    `${coins(storage.commits)} commits holding ${coins(storage.committed_writes)} writes` +
    (storage.wal_bytes >= 0 ? `, write-ahead log ${(storage.wal_bytes / 1048576).toFixed(1)} MiB` : "") +
    `, ${coins(storage.errors)} storage errors`;

  fillTable("machines", figures.machines, (row, machine) => {
    const band = 2 * machine.standard_error;
    cell(row, machine.name);
    cell(row, coins(machine.spins));
    cell(row, percent(machine.designed));
    cell(row, machine.spins ? percent(machine.observed) : "-");
    cell(row, machine.spins ? percent(band) : "-");
    if (machine.spins < kSpinsToJudge) {
      cell(row, "too few spins");
    } else {
      const within = Math.abs(machine.observed - machine.designed) <= band;
      cell(row, within ? "yes" : "no", within ? "good" : "bad");
    }
  });

  const tour = figures.tournament;
  $("tour").textContent = `Tour ${tour.id}, ${tour.status === "MATCHING" ? "running" : "frozen"}, ` +
    `${Math.max(0, tour.ends_in)} s left, pool ${coins(tour.pool)}, ${coins(tour.players)} players; ` +
    `${coins(tour.settled_tours)} tours paid, the last ${coins(tour.last_payout)}`;
  fillTable("leaders", tour.leaders || [], (row, leader) => {
    cell(row, String(row.rowIndex));
    cell(row, (leader.player_info && leader.player_info.name) || leader.uid);
    cell(row, coins(leader.win));
    cell(row, coins(leader.bonus));
  });
  fillTable("wins", figures.big_wins, (row, win) => {
    cell(row, win.player);
    cell(row, win.machine);
    cell(row, coins(win.bet));
    cell(row, coins(win.win));
  });
  $("updated").textContent = "updated " + new Date(figures.server_time_ms).toLocaleTimeString();
}

async function refresh() {
  try {
    const answer = await fetch("/ops/figures", { headers: { Authorization: "Bearer " + token }, cache: "no-store" });
    if (answer.status === 401) {
      signOut("The token was refused.");
      return;
    }
    if (!answer.ok) throw new Error("HTTP " + answer.status);
    $("login").hidden = true;
    $("figures").hidden = false;
    show(await answer.json());
  } catch (error) {
    $("state").textContent = "unreachable";
    $("state").className = "badge down";
  }
  timer = setTimeout(refresh, kRefreshMs);
}

$("login").addEventListener("submit", (event) => {
  event.preventDefault();
  token = $("token").value;
  sessionStorage.setItem("lanterna-ops-token", token);
  $("login-message").textContent = "";
  clearTimeout(timer);
  refresh();
});

if (token) refresh();
